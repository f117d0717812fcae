/*
 * Wraps a PROJ transformation from WGS 84 degrees to metres of one projected system. The
 * constructor sets up the context, the system, its axis unit and the transformation in turn, and
 * stops at the first failure with error_ set. Forward relies on that: an empty error_ means the
 * transformation exists.
 */
#include "core/positions/projection.h"

#include <proj.h>

#include <algorithm>
#include <cmath>

namespace karvel {

// Owns the PROJ objects and destroys them before the context they were created in. Null members
// are skipped, so a setup that stopped halfway is released as well.
struct Projection::State {
  PJ_CONTEXT* context = nullptr;
  PJ* crs = nullptr;
  PJ* transform = nullptr;
  ~State() {
    if (transform) proj_destroy(transform);
    if (crs) proj_destroy(crs);
    if (context) proj_context_destroy(context);
  }
};

int UtmEpsgCode(double latitude, double longitude) {
  // Brings the longitude into -180 to below 180: 190 becomes -170, which lies in zone 2, and 180
  // becomes -180, in zone 1. The clamp below guards against rounding at the seam.
  const double wrapped = longitude - 360 * std::floor((longitude + 180) / 360);
  const int zone = std::clamp(static_cast<int>(std::floor((wrapped + 180) / 6)) + 1, 1, 60);
  return (latitude < 0 ? 32700 : 32600) + zone;
}

Projection::Projection(int epsg) : state_(std::make_unique<State>()), epsg_(epsg) {
  const std::string code = "EPSG:" + std::to_string(epsg);
  state_->context = proj_context_create();
  if (!state_->context) {
    error_ = "PROJ could not be started.";
    return;
  }
  // Failures are reported through the results; PROJ's own log stays quiet.
  proj_log_level(state_->context, PJ_LOG_NONE);
  state_->crs = proj_create(state_->context, code.c_str());
  if (!state_->crs || proj_get_type(state_->crs) != PJ_TYPE_PROJECTED_CRS) {
    error_ = code + " is not a projected coordinate system known to PROJ.";
    return;
  }
  if (const char* name = proj_get_name(state_->crs)) name_ = name;
  PJ* system = proj_crs_get_coordinate_system(state_->context, state_->crs);
  double factor = 0;
  const bool unitKnown =
      system && proj_cs_get_axis_info(state_->context, system, 0, nullptr, nullptr, nullptr, &factor, nullptr,
                                      nullptr, nullptr) && factor > 0;
  if (system) proj_destroy(system);
  if (!unitKnown) {
    error_ = "The axis unit of " + code + " is unknown.";
    return;
  }
  // The factor converts the system's own unit to metres, such as 0.3048 for international feet.
  metresPerUnit_ = factor;
  PJ* transform = proj_create_crs_to_crs(state_->context, "EPSG:4326", code.c_str(), nullptr);
  if (transform) {
    // Longitude first and easting first, whatever axis order the systems define.
    state_->transform = proj_normalize_for_visualization(state_->context, transform);
    proj_destroy(transform);
  }
  if (!state_->transform) error_ = "PROJ has no transformation from WGS 84 to " + code + ".";
}

// Defined here, where State is complete, as unique_ptr needs that to delete it.
Projection::~Projection() = default;

bool Projection::Forward(double longitude, double latitude, double& easting, double& northing) const {
  if (!error_.empty()) return false;
  const PJ_COORD out = proj_trans(state_->transform, PJ_FWD, proj_coord(longitude, latitude, 0, 0));
  // PROJ marks a failed point with infinite coordinates. The outputs are written only after this
  // test, so a failure leaves them untouched.
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return false;
  easting = out.xy.x * metresPerUnit_;
  northing = out.xy.y * metresPerUnit_;
  return true;
}

}  // namespace karvel
