#include "core/export/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <mutex>

namespace karvel {

void GdalDatasetCloser::operator()(void* dataset) const { GDALClose(dataset); }

GdalSession::GdalSession() {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
  CPLPushErrorHandler(CPLQuietErrorHandler);
  CPLErrorReset();
  // Each format keeps what it can hold; no .aux.xml side files.
  if (const char* pam = CPLGetThreadLocalConfigOption("GDAL_PAM_ENABLED", nullptr)) previousPam_ = pam;
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", "NO");
}

GdalSession::~GdalSession() {
  // A session within another on the same thread leaves the outer one's setting.
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", previousPam_ ? previousPam_->c_str() : nullptr);
  CPLPopErrorHandler();
}

bool GdalSession::Failed() { return CPLGetLastErrorType() >= CE_Failure; }

std::string GdalSession::LastError() {
  const char* message = CPLGetLastErrorMsg();
  return message && *message ? message : "GDAL reported no reason";
}

}  // namespace karvel
