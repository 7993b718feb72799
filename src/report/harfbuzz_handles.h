/*
 * Ties HarfBuzz's reference-counted C objects to C++ scopes: each alias gives up one reference
 * when it dies, so an object that something else still references lives on.
 */
#pragma once

#include <hb-subset.h>
#include <hb.h>

#include <memory>

namespace emission::report {

// HarfBuzz objects owned as unique pointers, destroyed with their own functions.
template <typename T, void (*Destroy)(T*)>
struct HbDeleter {
    // unique_ptr calls this only for a pointer that is not null.
    void operator()(T* object) const { Destroy(object); }
};
using HbBlob = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using HbFace = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using HbFont = std::unique_ptr<hb_font_t, HbDeleter<hb_font_t, hb_font_destroy>>;
using HbSubsetInput = std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;
using HbSubsetPlan = std::unique_ptr<hb_subset_plan_t, HbDeleter<hb_subset_plan_t, hb_subset_plan_destroy>>;

}  // namespace emission::report
