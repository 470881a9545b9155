#include "platform/storage/Profile.h"

#include "platform/Log.h"
#include "platform/storage/SetAside.h"
#include "platform/storage/WriteFaults.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horde {
namespace fs = std::filesystem;

namespace {

// [SECTION] Secret bytes

// Wiped when it goes, so the secret does not linger in freed memory.
struct Secret {
    std::vector<std::uint8_t> bytes;

    Secret() = default;
    Secret(Secret&&) noexcept = default;
    Secret& operator=(Secret&&) noexcept = default;
    ~Secret() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// A failure of the OS, with its kind in words first when the player can act
// on it ("the disk is full: could not write ...").
StoreError SystemError(std::string file, std::string field, std::string what, int error) {
    const StoreErrorKind kind = KindOfSystemError(error);
    std::string message = what + ": " + ErrnoText(error);
    if (kind != StoreErrorKind::Other) message = std::string(StoreErrorKindText(kind)) + ": " + message;
    return StoreError{std::move(file), "", std::move(field), std::move(message), kind};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// [SECTION] The environment variable

// Empty when the variable is unset or empty. Its value never goes into a message.
Result<std::optional<Secret>> SecretFromEnvironment() {
    const char* raw = std::getenv(Profile::kKeyVariable);
    if (!raw || !*raw) return std::optional<Secret>();
    const std::string_view text(raw);

    bool hex = text.size() % 2 == 0 && text.size() >= 2 * SecureStore::kMinSecretBytes;
    for (std::size_t i = 0; hex && i < text.size(); ++i)
        hex = HexDigit(text[i]) >= 0;

    std::optional<Secret> secret(std::in_place);
    if (hex) {
        secret->bytes.resize(text.size() / 2);
        for (std::size_t i = 0; i < secret->bytes.size(); ++i) {
            secret->bytes[i] = std::uint8_t(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
        }
    } else if (text.size() >= SecureStore::kMinSecretBytes) {
        secret->bytes.assign(text.begin(), text.end());
    } else {
        // Falling back to the key file would seal new values with another
        // secret and hide every value sealed with the intended one.
        return StoreError{"", "", "seal key",
                          std::string(Profile::kKeyVariable) + " is set but too short: it needs " +
                              std::to_string(SecureStore::kMinSecretBytes) + " or more bytes, or " +
                              std::to_string(2 * SecureStore::kMinSecretBytes) + " or more hex digits"};
    }
    return secret;
}

// [SECTION] The key file

class FileCloser {
public:
    explicit FileCloser(int fd) : m_fd(fd) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Get() const { return m_fd; }
    // Closes now and reports how that went (close can report a failed write-back).
    int Release() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

// What was found at "<dir>/seal.key". A file that cannot be read is not a
// damaged one: it may hold the right secret behind a wrong permission or a
// failing disk, and replacing it would cost the player every sealed value.
struct KeyFileRead {
    bool missing = false;
    std::string unreadable; // why the file cannot be read; empty when it could
    int error = 0;          // the OS error behind `unreadable`, when there is one
    std::string damage;     // why the bytes read cannot be a key; empty when they can
    Secret secret;
};

KeyFileRead ReadKeyFile(const fs::path& file) {
    KeyFileRead read;
    auto cannotRead = [&](int error) {
        read.error = error;
        read.unreadable = ErrnoText(error);
        return std::move(read);
    };
    FileCloser fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno != ENOENT) return cannotRead(errno);
        read.missing = true;
        return read;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return cannotRead(errno);
    if (!S_ISREG(info.st_mode)) {
        read.unreadable = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return read;
    }
    // One byte more than a key, to tell a key from a longer file.
    Secret bytes;
    bytes.bytes.resize(Profile::kKeyFileBytes + 1);
    std::size_t got = 0;
    while (got < bytes.bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.bytes.data() + got, bytes.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead(errno);
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got != Profile::kKeyFileBytes) {
        read.damage =
            got > Profile::kKeyFileBytes
                ? "is longer than " + std::to_string(Profile::kKeyFileBytes) + " bytes"
                : "holds " + std::to_string(got) + " bytes instead of " + std::to_string(Profile::kKeyFileBytes);
        return read;
    }
    if ((info.st_mode & 077) != 0) {
        // Copied in by hand or by a backup tool: other accounts have no business reading it.
        if (::fchmod(fd.Get(), S_IRUSR | S_IWUSR) == 0) {
            Log::Info("settings: " + PathText(file) + " was readable by other accounts; now it is not");
        } else {
            Log::Error("settings: " + PathText(file) +
                       " is readable by other accounts and could not be changed: " + ErrnoText(errno));
        }
    }
    bytes.bytes.resize(got);
    read.secret = std::move(bytes);
    return read;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Written to a temporary name, synced, then renamed over: a reader sees no
// file or the whole key, never part of one, even after a crash.
Result<Secret> CreateKeyFile(const fs::path& file) {
    const std::string fileText = PathText(file);
    Secret secret;
    secret.bytes.resize(Profile::kKeyFileBytes);
    if (RAND_bytes(secret.bytes.data(), int(secret.bytes.size())) != 1) {
        char why[256];
        ERR_error_string_n(ERR_get_error(), why, sizeof why);
        return StoreError{fileText, "", "seal key", std::string("RAND_bytes failed: ") + why};
    }

    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const std::string& step, int error) {
        ::unlink(temp.c_str());
        return SystemError(fileText, "seal key", step + " " + PathText(temp), error);
    };
    // A store opened with a write fault switched on would fail; so does the key,
    // or a test of a full or read-only folder would get past this point.
    if (storage::CurrentWriteFault() == storage::WriteFault::ReadOnly) return fail("could not create", EROFS);
    FileCloser fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (fd.Get() < 0) return fail("could not create", errno);
    if (storage::CurrentWriteFault() == storage::WriteFault::DiskFull) return fail("could not write", ENOSPC);
    // The mode given to open() only applies to a new file; a leftover one keeps its own.
    if (::fchmod(fd.Get(), S_IRUSR | S_IWUSR) != 0) return fail("could not restrict", errno);
    if (!WriteAll(fd.Get(), secret.bytes.data(), secret.bytes.size())) return fail("could not write", errno);
    if (::fsync(fd.Get()) != 0) return fail("could not sync", errno);
    if (fd.Release() != 0) return fail("could not close", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("could not rename", errno);

    // The rename itself lives in the folder: sync that too, or a power cut
    // could bring back a folder without the key.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    FileCloser dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
        Log::Error("settings: could not sync the folder of " + fileText + ": " + ErrnoText(errno));
    }
    return secret;
}

// A writer killed between making "seal.key.tmp-<pid>" and renaming it leaves
// the temporary file behind. One whose process is gone is removed; one whose
// process still runs belongs to another copy of the game making its key now.
void RemoveLeftoverKeyTemps(const fs::path& dir) {
    const std::string prefix = std::string(Profile::kKeyFileName) + ".tmp-";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = pid_t(std::stol(digits));
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
        if (::unlink(entry.path().c_str()) == 0) {
            Log::Info("settings: removed " + PathText(entry.path()) + ", left by a key writer that did not finish");
        } else {
            Log::Error("settings: could not remove " + PathText(entry.path()) + ": " + ErrnoText(errno));
        }
    }
}

Result<Secret> SecretFromKeyFile(const fs::path& dir, bool profileExisted) {
    const fs::path file = dir / Profile::kKeyFileName;
    const std::string fileText = PathText(file);
    KeyFileRead read = ReadKeyFile(file);
    if (!read.unreadable.empty()) {
        // Nothing is changed: the game stops and the player (or a bug report) can fix the file.
        return StoreError{fileText, "", "seal key",
                          "cannot be read (" + read.unreadable +
                              "); not starting, so that the progress sealed with it is not lost. Make the file "
                              "readable again, or move it away to start with a new key",
                          read.error ? KindOfSystemError(read.error) : StoreErrorKind::Other};
    }
    RemoveLeftoverKeyTemps(dir);
    if (!read.missing && read.damage.empty()) return std::move(read.secret);

    if (!read.damage.empty()) {
        auto moved = storage::SetAside(file);
        if (!moved.Ok()) return moved.Error();
        Log::Error("settings: " + fileText + " " + read.damage + "; moved it to " + PathText(moved->file) +
                   " and made a new seal key (values sealed with the old one read as their defaults)");
    } else if (profileExisted) {
        Log::Error("settings: " + fileText +
                   " is missing next to an existing profile; made a new seal key "
                   "(values sealed with the old one read as their defaults)");
    }
    auto created = CreateKeyFile(file);
    if (created.Ok() && read.damage.empty() && !profileExisted) Log::Info("settings: made a new seal key " + fileText);
    return created;
}

// [SECTION] The open profile

struct OpenProfile {
    fs::path dir;
    SettingsStore settings;
    std::optional<SecureStore> secure; // keyed over `settings`, so declared after it
};

std::unique_ptr<OpenProfile>& Current() {
    static std::unique_ptr<OpenProfile> profile;
    return profile;
}

OpenProfile& Checked(const char* what) {
    if (!Current()) {
        Log::Error(std::string("settings: Profile::") + what + "() used while no profile is open");
        std::abort();
    }
    return *Current();
}

} // namespace

Result<void> Profile::Open(const fs::path& dir) {
    if (auto closed = Close(); !closed.Ok()) Log::Error(closed.Error().Describe());

    fs::path folder = dir;
    if (folder.empty()) {
        auto found = SettingsStore::DefaultProfileDir("horde", "horde");
        if (!found.Ok()) return found.Error();
        folder = *found;
    }
    // Set by tests, or by hand to see what the game does on a full or read-only disk.
    if (const char* faultText = std::getenv(kFaultVariable); faultText && *faultText) {
        const std::optional<storage::WriteFault> fault = storage::ParseWriteFault(faultText);
        if (!fault) {
            return StoreError{"", "", "profile fault",
                              std::string(kFaultVariable) + " is '" + faultText +
                                  "'; it can be none, disk-full or read-only"};
        }
        storage::SetWriteFault(*fault);
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return SystemError(PathText(folder), "path", "could not create the profile folder", ec.value());

    const fs::path file = folder / kFileName;
    const bool profileExisted = fs::exists(file, ec);

    auto fromEnvironment = SecretFromEnvironment();
    if (!fromEnvironment.Ok()) return fromEnvironment.Error();
    Secret secret;
    if (fromEnvironment->has_value()) {
        secret = std::move(**fromEnvironment);
    } else {
        auto fromFile = SecretFromKeyFile(folder, profileExisted);
        if (!fromFile.Ok()) return fromFile.Error();
        secret = std::move(*fromFile);
    }

    auto store = SettingsStore::Open(file);
    if (!store.Ok()) return store.Error();
    auto profile = std::make_unique<OpenProfile>(OpenProfile{folder, std::move(*store), std::nullopt});
    auto secure = SecureStore::Create(profile->settings, std::span<const std::uint8_t>(secret.bytes));
    if (!secure.Ok()) return secure.Error();
    profile->secure.emplace(std::move(*secure));
    if (auto flushing = profile->settings.SetAutoFlush(true); !flushing.Ok()) return flushing.Error();
    Current() = std::move(profile);
    return {};
}

Result<void> Profile::Close() {
    std::unique_ptr<OpenProfile>& profile = Current();
    if (!profile) return {};
    Result<void> committed = profile->secure->CommitDeferred();
    Result<void> flushed = profile->settings.Flush();
    if (!committed.Ok()) flushed = committed;
    profile.reset();
    return flushed;
}

bool Profile::IsOpen() { return Current() != nullptr; }

Result<void> Profile::CommitFrame() {
    OpenProfile* profile = Current().get();
    if (!profile) return {};
    SecureStore& secure = *profile->secure;
    if (!secure.Deferred()) return secure.SetDeferred(true);
    if (!secure.HasDeferredWrites()) return {};
    const bool wasFailing = profile->settings.SaveTrouble() != nullptr;
    Result<void> committed = secure.CommitDeferred();
    if (!committed.Ok() && !wasFailing) {
        Log::Error("Cannot save the profile: " + committed.Error().Describe() +
                   "; progress is kept in memory and saved again with the next frame's changes");
    } else if (committed.Ok() && wasFailing) {
        Log::Info("Saving works again; progress kept in memory is saved");
    }
    return committed;
}

Result<void> Profile::StopFrameCommits() {
    OpenProfile* profile = Current().get();
    return profile ? profile->secure->SetDeferred(false) : Result<void>();
}

SettingsStore& Profile::Settings() { return Checked("Settings").settings; }
SecureStore& Profile::Secure() { return *Checked("Secure").secure; }
const fs::path& Profile::Dir() {
    static const fs::path none;
    return Current() ? Current()->dir : none;
}

} // namespace horde
