/*
 * Prints the offending field and the buffer size to stderr, then aborts, so callers never get
 * control back.
 */
#include "core/formats/byte_order.h"

#include <cstdio>
#include <cstdlib>

namespace karvel {

void FieldOutOfRange(size_t offset, size_t width, size_t size) {
  std::fprintf(stderr, "karvel: a %zu-byte field at offset %zu lies outside a buffer of %zu bytes\n", width, offset,
               size);
  std::abort();
}

}  // namespace karvel
