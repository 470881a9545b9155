/*
 * Stores typed values in a SettingsStore as text that ends in an HMAC-SHA-256, and hands a value
 * back only if that MAC still matches. A write turns the value into payload text, seals it and
 * passes it to the store; a read runs the same steps backwards and falls back to the caller's
 * default on a mismatch. In deferred mode a cache sits in between: writes change only the cache
 * until a commit seals the changed keys and flushes them together. Create() must key the MAC
 * context first, since sealing and checking share it.
 */
#include "platform/storage/SecureStore.h"

#include "platform/Log.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace horde {

namespace {
constexpr std::size_t kMacBytes = 32;
// The shortest sealed text is an empty string's: 3 characters of prefix, 2 for the letter and its
// colon, 1 colon after the payload and 64 MAC digits, 70 in all.
constexpr std::size_t kMacHexDigits = 2 * kMacBytes;
// Unseal() takes a text with any other start as no seal at all, so changing this makes every value
// already saved read as its default.
constexpr std::string_view kPrefix = "v1:";
// "v1:" + letter + ":" + payload + ":" + MAC
constexpr std::size_t kFramingChars = kPrefix.size() + 2 + 1 + kMacHexDigits;
// Fed to the MAC ahead of everything else, so a MAC made here means nothing to
// any other place the game might use the same secret.
constexpr std::string_view kDomain = "horde settings seal v1";
// One letter per SettingType, in its order.
constexpr char kTypeLetters[] = {'i', 'f', 's', 'b'};

using Mac = std::array<unsigned char, kMacBytes>;

// OpenSSL objects have to go back through their own free functions; these deleters let unique_ptr
// do that on every early return of Create().
struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextDeleter {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

// Takes the oldest error off this thread's OpenSSL queue, so call it straight after the step that
// failed, before another OpenSSL call adds to the queue.
std::string OpenSslError(const char* what) {
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return std::string(what) + " failed: " + text;
}

// The position of the letter is the enum value: 'f' is found at 1 and gives SettingType(1). An
// unknown letter gives nothing, which Unseal() treats as a broken seal.
std::optional<SettingType> TypeFromLetter(char letter) {
    for (int i = 0; i < 4; ++i) {
        if (kTypeLetters[i] == letter) return SettingType(i);
    }
    return std::nullopt;
}

constexpr char kHexDigits[] = "0123456789abcdef";

// High half of the byte first: 0xa5 becomes "a5". FromHex() reads the digits in the same order.
void AppendHex(std::string& text, const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(kHexDigits[bytes[i] >> 4]);
        text.push_back(kHexDigits[bytes[i] & 0xf]);
    }
}

// Lowercase only, exactly 2 digits per byte: there is one spelling of each seal.
bool FromHex(std::string_view text, unsigned char* bytes, std::size_t count) {
    // This check also keeps the loop below inside `text`, which is indexed up to 2 * count - 1.
    if (text.size() != 2 * count) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

// Floats travel as their bit pattern so the value read back is the value written, to the last bit.
// Written into `text` (cleared first), whose room a caller keeps from one seal to the next.
void Payload(const SettingValue& value, std::string& text) {
    text.clear();
    switch (TypeOf(value)) {
    case SettingType::Int: {
        // The longest 32-bit number, -2147483648, takes 11 characters, so to_chars cannot run out
        // of room and its error code needs no check.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int32_t>(value)).ptr;
        text.append(digits, end);
        return;
    }
    case SettingType::Float: {
        // The shifts put the highest byte first whatever the machine's byte order: 1.0f has the
        // bits 0x3f800000 and is written as "3f800000".
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::get<float>(value));
        const unsigned char bytes[4] = {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                                        static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
        AppendHex(text, bytes, 4);
        return;
    }
    // Copied without escaping, even if it holds colons: Unseal() finds the end of the payload by
    // counting back from the end of the text, not by looking for a separator.
    case SettingType::String:
        text.append(std::get<std::string>(value));
        return;
    case SettingType::Bool:
        text.push_back(std::get<bool>(value) ? '1' : '0');
        return;
    }
}

// Turns the text made by Payload() back into a value; an empty result means the payload does not
// fit the type.
std::optional<SettingValue> ParsePayload(SettingType type, std::string_view payload) {
    // Built in place: GCC 12 warns about the string alternative when a
    // variant temporary holding a scalar is moved into the optional.
    std::optional<SettingValue> out;
    switch (type) {
    case SettingType::Int: {
        std::int32_t number = 0;
        const auto [end, error] = std::from_chars(payload.data(), payload.data() + payload.size(), number);
        // The number must fill the whole payload: "12x" stops at the x and is refused, and
        // 2147483648 is refused as out of range.
        if (error == std::errc() && end == payload.data() + payload.size()) {
            out.emplace(std::in_place_type<std::int32_t>, number);
        }
        break;
    }
    case SettingType::Float: {
        unsigned char bytes[4];
        if (!FromHex(payload, bytes, 4)) break;
        const std::uint32_t bits = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
                                   std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
        out.emplace(std::in_place_type<float>, std::bit_cast<float>(bits));
        break;
    }
    case SettingType::String:
        out.emplace(std::in_place_type<std::string>, payload);
        break;
    case SettingType::Bool:
        if (payload == "1" || payload == "0") out.emplace(std::in_place_type<bool>, payload == "1");
        break;
    }
    return out;
}

// Four bytes, highest first, so the MAC input is the same on every machine: a size of 258 gives 00
// 00 01 02.
void AppendLength(unsigned char (&out)[4], std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size);
    out[0] = static_cast<unsigned char>(length >> 24);
    out[1] = static_cast<unsigned char>(length >> 16);
    out[2] = static_cast<unsigned char>(length >> 8);
    out[3] = static_cast<unsigned char>(length);
}
} // namespace

// Looks keys up by string_view, so a read or write of a cached key makes no string.
struct KeyHash {
    using is_transparent = void;
    // A string and a string_view with the same characters hash alike by the standard. Lookup
    // without a temporary string needs this type's is_transparent as well as the equal_to<> given
    // to the containers.
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Outside deferred mode `cache` and `dirty` are both empty. Between calls, an entry's dirty flag
// is set exactly when its key is in the `dirty` list; MarkDirty() and Commit() change the two
// together.
struct SecureStore::Impl {
    SettingsStore* store = nullptr;
    // [SECTION] Deferred mode
    struct Cached {
        std::optional<SettingValue> value; // empty: the key is absent (or deleted)
        bool dirty = false;
    };
    bool deferred = false;
    std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> cache;
    // The changed keys, in the order they first changed: the cache's own key
    // strings, which stay put while their entries live (a commit clears this first).
    std::vector<const std::string*> dirty;
    std::unique_ptr<EVP_MAC, MacDeleter> mac;
    // Keyed once at creation; each seal re-initialises it with the same key.
    std::unique_ptr<EVP_MAC_CTX, MacContextDeleter> context;
    // Keys whose broken seal has been logged: a screen reading a setting every
    // frame must not flood the log.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> reported;
    // The room every seal is built in: a frame's commit seals its keys without
    // making a string for each (the SettingsStore copies the text it keeps).
    std::string payloadText;
    // Held as a SettingValue, not a plain string, because that is what the store's Write() takes;
    // WriteSealed() refills the string inside it.
    SettingValue sealedText{std::in_place_type<std::string>};

    // Lets a key be logged again if its seal breaks later. It erases through the iterator because
    // erasing by string_view would need a std::string made first.
    void Unreport(std::string_view key) {
        if (auto it = reported.find(key); it != reported.end()) reported.erase(it);
    }

    std::string FileText() const {
        const std::u8string text = store->Path().u8string();
        return std::string(text.begin(), text.end());
    }

    // The MAC covers the key, the type and the payload, each length-prefixed so
    // no two different triples feed it the same bytes.
    bool Seal(std::string_view key, char letter, std::string_view payload, Mac& out) const {
        EVP_MAC_CTX* ctx = context.get();
        unsigned char keyLength[4];
        unsigned char payloadLength[4];
        // Without the lengths, key "k" with letter s and payload "s1" would feed the same bytes as
        // key "ks" with letter s and payload "1": both give "kss1".
        AppendLength(keyLength, key.size());
        AppendLength(payloadLength, payload.size());
        const unsigned char type = static_cast<unsigned char>(letter);
        std::size_t written = 0;
        // The null key keeps the one set in Create(). Writing and checking both come through here,
        // so a change to the order or content of these updates makes every saved seal mismatch.
        // The chain stops at the first failure, and `out` counts only when the result is true.
        return EVP_MAC_init(ctx, nullptr, 0, nullptr) == 1 &&
               EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(kDomain.data()), kDomain.size()) == 1 &&
               EVP_MAC_update(ctx, keyLength, 4) == 1 &&
               EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(key.data()), key.size()) == 1 &&
               EVP_MAC_update(ctx, &type, 1) == 1 && EVP_MAC_update(ctx, payloadLength, 4) == 1 &&
               EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == 1 &&
               EVP_MAC_final(ctx, out.data(), &written, out.size()) == 1 && written == kMacBytes;
    }

    Result<void> Put(std::string_view key, const SettingValue& value) {
        // Checked before the modes part, so a NaN is refused at the call in both of them and never
        // reaches the cache.
        if (const float* number = std::get_if<float>(&value); number && std::isnan(*number)) {
            return StoreError{FileText(), std::string(key), "value", "NaN cannot be stored"};
        }
        if (deferred) {
            // The store is not asked until the commit, so an empty key has to be refused here for
            // the caller to get the error.
            if (key.empty()) return StoreError{FileText(), "", "key", "keys must not be empty"};
            Cached& entry = Entry(key);
            // Later writes replace earlier ones: setting a key to 5, 6 and then 7 within a frame
            // leaves one entry, and the commit seals only the 7.
            entry.value = value;
            MarkDirty(key, entry);
            return {};
        }
        return WriteSealed(key, value);
    }

    Cached& Entry(std::string_view key) { return EntryAt(key)->second; }

    // A new entry starts out as absent, without a look into the store. That suits Put() and
    // DeleteKey(), which set the value at once; a read must go through Take(), or a saved value
    // would seem missing.
    decltype(cache)::iterator EntryAt(std::string_view key) {
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(std::string(key), Cached{}).first;
        return it;
    }

    void MarkDirty(std::string_view key, Cached& entry) {
        if (entry.dirty) return;
        entry.dirty = true;
        // The key is looked up again to get the address of the map's own string, as the caller's
        // view may not outlive the call. The entry must already be in the cache.
        dirty.push_back(&cache.find(key)->first);
    }

    // Writes the changed keys, sealed, as one commit of the SettingsStore. A key
    // the store refuses stays with the store, which keeps it and tries again.
    Result<void> Commit() {
        if (dirty.empty()) return {};
        const bool autoFlush = store->AutoFlush();
        // With auto-flush on, each write below would be committed by itself; it is switched off so
        // that the single Flush() after the loop covers them all, then put back as it was.
        if (autoFlush) (void)store->SetAutoFlush(false);
        Result<void> first;
        for (const std::string* changed : dirty) {
            const std::string& key = *changed;
            auto it = cache.find(key);
            if (it == cache.end()) continue;
            // The flag is cleared whatever the write returns, so the next change to this key puts
            // it in the list again.
            it->second.dirty = false;
            // An empty value is a deletion made in deferred mode, and becomes a delete in the
            // store.
            Result<void> r = it->second.value ? WriteSealed(key, *it->second.value) : store->DeleteKey(key);
            // One refused key does not stop the rest. The first error is the one returned, ahead
            // of any error from the flush.
            if (!r.Ok() && first.Ok()) first = r;
        }
        dirty.clear();
        Result<void> flushed = store->Flush();
        if (autoFlush) (void)store->SetAutoFlush(true);
        return first.Ok() ? flushed : first;
    }

    Result<void> WriteSealed(std::string_view key, const SettingValue& value) {
        // Indexes by the variant's position, so the order of the alternatives in SettingValue has
        // to match kTypeLetters.
        const char letter = kTypeLetters[value.index()];
        Payload(value, payloadText);
        const std::string& payload = payloadText;
        Mac sealed{};
        if (!Seal(key, letter, payload, sealed)) {
            return StoreError{FileText(), std::string(key), "seal", OpenSslError("HMAC-SHA-256")};
        }
        std::string& text = std::get<std::string>(sealedText);
        text.clear();
        text.reserve(kFramingChars + payload.size());
        // The number 42 becomes "v1:i:42:" and 64 MAC digits, 72 characters.
        text.append(kPrefix).append(1, letter).append(1, ':').append(payload).append(1, ':');
        AppendHex(text, sealed.data(), sealed.size());
        auto written = store->Write(key, sealedText);
        // Only a write the store accepted replaces the broken seal, so only then may the key be
        // logged afresh.
        if (written.Ok()) Unreport(key);
        return written;
    }

    // The value, if `text` is a seal made with our secret for this very key.
    std::optional<SettingValue> Unseal(std::string_view key, std::string_view text) const {
        // The length comes first: with at least 70 characters, every index and substring below is
        // within the text.
        if (text.size() < kFramingChars || text.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
        const char letter = text[kPrefix.size()];
        // For the 72 characters of a sealed 42, macStart is 8, the colons are at 4 and 7, and the
        // payload is the 2 characters from 5.
        const std::size_t macStart = text.size() - kMacHexDigits;
        if (text[kPrefix.size() + 1] != ':' || text[macStart - 1] != ':') return std::nullopt;
        const std::optional<SettingType> type = TypeFromLetter(letter);
        Mac given{};
        if (!type || !FromHex(text.substr(macStart), given.data(), given.size())) return std::nullopt;
        const std::string_view payload = text.substr(kPrefix.size() + 2, macStart - 1 - (kPrefix.size() + 2));
        Mac expected{};
        if (!Seal(key, letter, payload, expected)) {
            Log::Error(StoreError{FileText(), std::string(key), "seal", OpenSslError("HMAC-SHA-256")}.Describe());
            return std::nullopt;
        }
        // CRYPTO_memcmp takes the same time wherever the bytes differ. The payload is parsed only
        // after this match.
        if (CRYPTO_memcmp(expected.data(), given.data(), kMacBytes) != 0) return std::nullopt;
        return ParsePayload(*type, payload);
    }

    void ReportBroken(std::string_view key) {
        if (!reported.insert(std::string(key)).second) return;
        Log::Error(StoreError{FileText(), std::string(key), "seal",
                              "does not match its value (edited, or copied from another setting); using the default"}
                       .Describe());
    }

    // Empty for a missing key (quietly), a broken seal or another type (logged).
    std::optional<SettingValue> Take(std::string_view key, std::optional<SettingType> want) {
        if (!deferred) return TakeFromStore(key, want);
        // Once a key is cached, reads no longer ask the store, so a change made directly through
        // the SettingsStore stays unseen until the cache is cleared.
        auto it = cache.find(key);
        if (it == cache.end()) {
            // A broken seal or an unreadable row is cached as absent: it reads as the default
            // until written, as it does without the cache (logged once, as then).
            it = cache.emplace(std::string(key), Cached{TakeFromStore(key, std::nullopt), false}).first;
        }
        // The cache keeps the value with the type it was saved as, and the wanted type is checked
        // on each read. Reading an int 7 as a float gives the default, yet a later GetInt() still
        // finds the 7.
        return OfType(key, it->second.value, want);
    }

    std::optional<SettingValue> TakeFromStore(std::string_view key, std::optional<SettingType> want) {
        auto read = store->Read(key);
        if (!read.Ok()) {
            Log::Error(read.Error().Describe() + "; using the default");
            return std::nullopt;
        }
        if (!read->has_value()) return std::nullopt;
        // Sealed values are strings in the store whatever their own type, so a row of another type
        // carries no seal and is reported like a broken one.
        const std::string* text = std::get_if<std::string>(&**read);
        std::optional<SettingValue> value = text ? Unseal(key, *text) : std::nullopt;
        if (!value) {
            ReportBroken(key);
            return std::nullopt;
        }
        return OfType(key, value, want);
    }

    // A value read as another type than it holds reads as the default, logged.
    std::optional<SettingValue> OfType(std::string_view key, const std::optional<SettingValue>& value,
                                       std::optional<SettingType> want) {
        // HasKey() passes no wanted type, which accepts any value.
        if (value && want && TypeOf(*value) != *want) {
            Log::Error(StoreError{FileText(), std::string(key), "type",
                                  std::string("holds a ") + SettingTypeName(TypeOf(*value)) + ", read as a " +
                                      SettingTypeName(*want) + "; using the default"}
                           .Describe());
            return std::nullopt;
        }
        return value;
    }

    template <class T> T Get(std::string_view key, SettingType want, T fallback) {
        std::optional<SettingValue> value = Take(key, want);
        if (!value) return fallback;
        // Cannot throw as long as T and `want` name the same type, because Take() has already
        // dropped values of other types. Callers must keep the two in step.
        return std::get<T>(std::move(*value));
    }
};

// These are defined here because unique_ptr needs the complete Impl to destroy it. A move hands
// over the Impl itself and leaves the source null, which the public methods test for.
SecureStore::SecureStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SecureStore::SecureStore(SecureStore&& other) noexcept = default;
SecureStore& SecureStore::operator=(SecureStore&& other) noexcept = default;
SecureStore::~SecureStore() = default;

// Uses the characters as raw bytes; hex digits are not decoded here.
Result<SecureStore> SecureStore::Create(SettingsStore& store, std::string_view secret) {
    return Create(store, std::span(reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()));
}

Result<SecureStore> SecureStore::Create(SettingsStore& store, std::span<const std::uint8_t> secret) {
    const std::u8string fileText = store.Path().u8string();
    const std::string file(fileText.begin(), fileText.end());
    if (secret.size() < kMinSecretBytes) {
        return StoreError{file, "", "secret",
                          "needs at least " + std::to_string(kMinSecretBytes) + " bytes, got " +
                              std::to_string(secret.size())};
    }
    auto impl = std::make_unique<Impl>();
    // Only the address is kept, so the SettingsStore must outlive this object and stay where it
    // is. Profile::Open() therefore moves it into its final place before calling Create().
    impl->store = &store;
    impl->mac.reset(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
    if (!impl->mac) return StoreError{file, "", "secret", OpenSslError("EVP_MAC_fetch(HMAC)")};
    impl->context.reset(EVP_MAC_CTX_new(impl->mac.get()));
    if (!impl->context) return StoreError{file, "", "secret", OpenSslError("EVP_MAC_CTX_new")};
    // A writable array because OSSL_PARAM takes a non-const pointer; the size 0 makes OpenSSL
    // measure the string itself.
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    // The context takes in the key here, so the caller may wipe its secret afterwards, as
    // Profile::Open() does on return.
    if (EVP_MAC_init(impl->context.get(), secret.data(), secret.size(), params) != 1) {
        return StoreError{file, "", "secret", OpenSslError("EVP_MAC_init")};
    }
    return SecureStore(std::move(impl));
}

namespace {
// Setters return this after a move; getters have no way to report an error and give the fallback.
StoreError Closed(std::string_view key) {
    return StoreError{"", std::string(key), "store", "the secure store was moved from"};
}
} // namespace

Result<void> SecureStore::SetInt(std::string_view key, std::int32_t value) {
    return m_impl ? m_impl->Put(key, SettingValue(value)) : Closed(key);
}
Result<void> SecureStore::SetFloat(std::string_view key, float value) {
    return m_impl ? m_impl->Put(key, SettingValue(value)) : Closed(key);
}
Result<void> SecureStore::SetString(std::string_view key, std::string_view value) {
    return m_impl ? m_impl->Put(key, SettingValue(std::in_place_type<std::string>, value)) : Closed(key);
}
Result<void> SecureStore::SetBool(std::string_view key, bool value) {
    return m_impl ? m_impl->Put(key, SettingValue(value)) : Closed(key);
}

std::int32_t SecureStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return m_impl ? m_impl->Get<std::int32_t>(key, SettingType::Int, fallback) : fallback;
}
float SecureStore::GetFloat(std::string_view key, float fallback) const {
    return m_impl ? m_impl->Get<float>(key, SettingType::Float, fallback) : fallback;
}
std::string SecureStore::GetString(std::string_view key, std::string_view fallback) const {
    return m_impl ? m_impl->Get<std::string>(key, SettingType::String, std::string(fallback)) : std::string(fallback);
}
bool SecureStore::GetBool(std::string_view key, bool fallback) const {
    return m_impl ? m_impl->Get<bool>(key, SettingType::Bool, fallback) : fallback;
}

// A value with a broken seal counts as absent. Being const does not keep this or the getters from
// filling the cache or logging, since that state lies behind the pointer.
bool SecureStore::HasKey(std::string_view key) const { return m_impl && m_impl->Take(key, std::nullopt).has_value(); }

Result<void> SecureStore::SetDeferred(bool on) {
    if (!m_impl) return Closed("");
    if (on == m_impl->deferred) return {};
    // The commit must come before the cache is cleared: it holds the pending values, and `dirty`
    // points at its keys. The mode changes even if the commit fails, and the error is still
    // returned.
    Result<void> committed = m_impl->Commit();
    m_impl->deferred = on;
    // Direct writes bypass the cache, so entries kept from now on could be out of date when
    // deferred mode is next switched on.
    m_impl->cache.clear();
    return committed;
}

bool SecureStore::Deferred() const { return m_impl && m_impl->deferred; }

Result<void> SecureStore::CommitDeferred() { return m_impl ? m_impl->Commit() : Closed(""); }

// Turns false after a commit even when the disk refused it, because the values are then the
// store's to retry.
bool SecureStore::HasDeferredWrites() const { return m_impl && !m_impl->dirty.empty(); }

Result<void> SecureStore::DeleteKey(std::string_view key) {
    if (!m_impl) return Closed(key);
    if (m_impl->deferred) {
        Impl::Cached& entry = m_impl->Entry(key);
        // Reads see the key as absent at once, while the row stays in the store until the commit.
        entry.value.reset();
        m_impl->MarkDirty(key, entry);
        return {};
    }
    auto deleted = m_impl->store->DeleteKey(key);
    if (deleted.Ok()) m_impl->Unreport(key);
    return deleted;
}

Result<void> SecureStore::DeleteAll() {
    if (!m_impl) return Closed("");
    // Pending writes are dropped first, or the next commit would bring deleted keys back. The
    // deletion goes straight to the store, even in deferred mode.
    m_impl->cache.clear();
    m_impl->dirty.clear();
    auto deleted = m_impl->store->DeleteAll();
    if (deleted.Ok()) m_impl->reported.clear();
    return deleted;
}

Result<void> SecureStore::Flush() {
    if (!m_impl) return Closed("");
    if (auto committed = m_impl->Commit(); !committed.Ok()) return committed;
    // Still needed after the commit, which returns without flushing when no key has changed,
    // though the store may hold direct writes made with auto-flush off.
    return m_impl->store->Flush();
}

} // namespace horde
