/*
 * Growable byte array: append reallocates through fxresize when the spare room is too small, adopt
 * takes over a block already allocated, and release frees the bytes and zeroes length and spare.
 */
#include "archive/FXArchiveBuffer.h"

#include <climits>
#include <cstring>

using namespace FX;

FXArchiveBuffer::FXArchiveBuffer() : data(nullptr), no(0), grow(256), spare(0) {}

FXArchiveBuffer::~FXArchiveBuffer() {
  release();
}

void FXArchiveBuffer::release() {
  fxfree(reinterpret_cast<void**>(&data));
  no = 0;
  spare = 0;
}

void FXArchiveBuffer::adopt(FXuchar* block, FXint n, FXint size) {
  release();
  data = block;
  no = n;
  spare = size > n ? size - n : 0;
}

bool FXArchiveBuffer::append(const void* src, FXint n) {
  if (n <= 0) return n == 0;
  if (n > INT_MAX - no) return false;
  if (n > spare) {
    FXlong size = static_cast<FXlong>(no) + n + grow;
    // With no 10, n 5 and grow 256 the block becomes 271 bytes; if that passes INT_MAX the growth
    // step is dropped, and the check above keeps no + n within INT_MAX.
    if (size > INT_MAX) size = static_cast<FXlong>(no) + n;
    if (!fxresize(reinterpret_cast<void**>(&data), static_cast<unsigned long>(size))) return false;
    spare = static_cast<FXint>(size - no);
  }
  memcpy(data + no, src, n);
  no += n;
  spare -= n;
  return true;
}
