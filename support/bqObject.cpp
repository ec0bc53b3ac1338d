#include "support/bqObject.h"

namespace {
// Constant-initialised, so the markers are valid before any other static
// initialiser runs.
constinit bqObject s_bufferMarker;
constinit bqObject s_subobjectMarker;
}  // namespace

bqObject* const MEM_OBJECT_IS_BUFFER = &s_bufferMarker;
bqObject* const MEM_OBJECT_IS_SUBOBJECT = &s_subobjectMarker;
