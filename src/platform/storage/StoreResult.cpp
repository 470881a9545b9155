#include "platform/storage/StoreResult.h"

#include "platform/Log.h"

#include <cstdlib>

namespace horde {

std::string StoreError::Describe() const {
    std::string line = file.empty() ? std::string("settings") : file;
    line += ": ";
    if (!key.empty()) {
        line += "setting '" + key + "' ";
    }
    if (!field.empty()) {
        line += "(" + field + ") ";
    }
    line += message;
    return line;
}

namespace detail {
void FailResultAccess(const StoreError* error) {
    if (error) {
        Log::Error("settings: read the value of a failed result: " + error->Describe());
    } else {
        Log::Error("settings: read the error of a successful result");
    }
    std::abort();
}
} // namespace detail

} // namespace horde
