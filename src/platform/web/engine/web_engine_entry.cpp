// The one export of the web engine's library ("web.so"), looked up by the application library
// when it first needs a web page.
#include "platform/web/web_engine.h"

extern "C" __attribute__((visibility("default"))) const orva::platform::WebEngineApi*
orva_web_engine() {
    return &orva::platform::linkedWebEngine();
}
