/*
 * Compares the class path, signature and method name exactly, case included, and runs one of two
 * private actions on the engine's runtime services.
 */
#include "host/brightpath_activity.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/host/system_ui.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/settings_store.h"
#include "host/host_activity.h"
#include "host/web_address.h"

namespace host {

bool BrightpathActivity::callStaticMethod(std::string_view classPath, std::string_view method,
                                          std::string_view signature) {
  if (classPath != kActivityClass || signature != kNoArgumentsSignature) return false;
  if (method == "openMoreApps") {
    openMoreApps();
    // True means the method was found, even when the address was empty or refused and nothing
    // opened.
    return true;
  }
  if (method == "AlertDialougeBox") {
    AlertDialougeBox();
    return true;
  }
  return false;
}

void BrightpathActivity::openMoreApps() {
  if (moreAppsAddress_.empty()) return;
  if (!isWebAddress(moreAppsAddress_)) {
    engine::logWarning("more apps: the address is not an http:// or https:// address; not opened");
    return;
  }
  engine::runtime::systemUi().openUrl(moreAppsAddress_);
}

void BrightpathActivity::AlertDialougeBox() {
  engine::Director& director = engine::Director::instance();
  if (!engine::runtime::systemUi().askYesNo(kQuitQuestion)) return;
  // Any answer but Yes has already returned. The save comes before the quit request, so it does
  // not wait for the main loop to notice the request and end.
  engine::runtime::settings().flush();
  director.requestQuit();
}

}  // namespace host
