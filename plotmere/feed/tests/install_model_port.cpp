#include "plotmere/feed/model_port.h"

// Test programs that hand the model handles the fake adapter made directly
// link this, so the model reads them as the program's would be read.
namespace {

const bool g_modelPortInstalled = (feed::InstallModelPort(), true);

}  // namespace
