#pragma once
// Failures of the settings stores travel back as values: the game decides what a
// broken save means for the player, so nothing here throws.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace horde {

// What kind of trouble a failure is, as far as the player is concerned: a full
// disk or a folder the game may not write to is theirs to fix and worth telling
// them about; the rest is for a bug report.
enum class StoreErrorKind { Other, DiskFull, ReadOnly, Locked, IoError };

// A few words for the player and the log: "the disk is full", ...
const char* StoreErrorKindText(StoreErrorKind kind);
// The kind an OS error (errno) stands for: ENOSPC is a full disk, EROFS and
// EACCES a folder the game may not write to.
StoreErrorKind KindOfSystemError(int error);

// Enough to act on from a bug report: which file, which setting (empty when the
// whole file is at fault) and which part of it ("value", "schema", "commit", ...).
struct StoreError {
    std::string file;
    std::string key;
    std::string field;
    std::string message;
    StoreErrorKind kind = StoreErrorKind::Other;

    // One line: "<file>: setting 'key' (field): message".
    std::string Describe() const;
};

namespace detail {
// Reading the value of a failed Result is a bug in the caller; stop loudly
// rather than hand back garbage.
[[noreturn]] void FailResultAccess(const StoreError* error);
} // namespace detail

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(StoreError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return *Checked(); }
    const T& Value() const& { return *Checked(); }
    T&& Value() && { return std::move(*Checked()); }
    T* operator->() { return Checked(); }
    const T* operator->() const { return Checked(); }
    T& operator*() & { return *Checked(); }
    const T& operator*() const& { return *Checked(); }

    // Only valid when !Ok().
    const StoreError& Error() const {
        if (const StoreError* error = std::get_if<1>(&m_state)) return *error;
        detail::FailResultAccess(nullptr);
    }

private:
    T* Checked() {
        if (T* value = std::get_if<0>(&m_state)) return value;
        detail::FailResultAccess(std::get_if<1>(&m_state));
    }
    const T* Checked() const {
        if (const T* value = std::get_if<0>(&m_state)) return value;
        detail::FailResultAccess(std::get_if<1>(&m_state));
    }

    std::variant<T, StoreError> m_state;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(StoreError error) : m_error(std::move(error)) {}

    bool Ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return Ok(); }

    const StoreError& Error() const {
        if (m_error) return *m_error;
        detail::FailResultAccess(nullptr);
    }

private:
    std::optional<StoreError> m_error;
};

} // namespace horde
