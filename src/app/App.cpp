#include "app/App.h"
namespace horde {
int RunApp(int, char**) { return 0; }
} // namespace horde
