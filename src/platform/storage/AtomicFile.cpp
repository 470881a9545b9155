#include "platform/storage/AtomicFile.h"

#include "platform/Log.h"
#include "platform/storage/WriteFaults.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horde {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Get() const { return m_fd; }
    // Closes now and reports it: a failed close can be the first sign of a failed write.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= std::size_t(n);
    }
    return true;
}

} // namespace

Result<void> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const char* step, int error) -> Result<void> {
        ::unlink(temp.c_str());
        const StoreErrorKind kind = KindOfSystemError(error);
        std::string message = std::string(step) + " " + temp.string() + ": " + ErrnoText(error);
        if (kind != StoreErrorKind::Other) message = std::string(StoreErrorKindText(kind)) + ": " + message;
        return StoreError{file.string(), "", "write", std::move(message), kind};
    };
    const storage::WriteFault fault = storage::CurrentWriteFault();
    if (fault == storage::WriteFault::ReadOnly) return fail("could not create", EROFS);
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (fd.Get() < 0) return fail("could not create", errno);
    if (fault == storage::WriteFault::DiskFull) return fail("could not write", ENOSPC);
    if (!WriteAll(fd.Get(), bytes)) return fail("could not write", errno);
    // Without the sync a power cut after the rename could leave the new name
    // on a file whose bytes never reached the disk.
    if (::fsync(fd.Get()) != 0) return fail("could not sync", errno);
    if (fd.Close() != 0) return fail("could not close", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("could not rename", errno);

    // The rename lives in the folder; a folder that cannot be synced still has
    // the whole new file or the whole old one, so this is only logged.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0)
        Log::Error("could not sync the folder of " + file.string() + ": " + ErrnoText(errno));
    return {};
}

} // namespace horde
