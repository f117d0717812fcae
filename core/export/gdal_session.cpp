#include "core/export/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace karvel {

void GdalDatasetCloser::operator()(void* dataset) const { GDALClose(dataset); }

GdalSession::GdalSession() {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
  CPLPushErrorHandler(CPLQuietErrorHandler);
  CPLErrorReset();
  errno = 0;
  // Each format keeps what it can hold; no .aux.xml side files.
  if (const char* pam = CPLGetThreadLocalConfigOption("GDAL_PAM_ENABLED", nullptr)) previousPam_ = pam;
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", "NO");
}

GdalSession::~GdalSession() {
  // A session within another on the same thread leaves the outer one's setting.
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", previousPam_ ? previousPam_->c_str() : nullptr);
  CPLPopErrorHandler();
}

// Warnings rank below CE_Failure and do not count.
bool GdalSession::Failed() { return CPLGetLastErrorType() >= CE_Failure; }

std::string GdalSession::LastError() {
  const char* message = CPLGetLastErrorMsg();
  // GDAL's drivers often fail a write (a full disk) with a message of
  // their own that does not say why, or none; the system's reason for a
  // failed write is what the user needs. Other errno values may be left
  // from the drivers' probing and are not shown.
  const int reason = errno;
  const bool writeFailure = reason == ENOSPC || reason == EFBIG || reason == EDQUOT || reason == EIO ||
                            reason == EROFS || reason == EACCES || reason == EPERM;
  const std::string system = writeFailure ? std::strerror(reason) : "";
  if (message && *message) return system.empty() ? message : std::string(message) + " (" + system + ")";
  return system.empty() ? "GDAL reported no reason" : system;
}

}  // namespace karvel
