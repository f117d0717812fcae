#include "app/startup.h"

namespace karvel {

int RunProgram(Ui&, AppState&, const std::vector<std::string>&) { return 0; }

}  // namespace karvel
