/*
 * Extends the toolkit image with a tree of nested images and with stretching driven by marks read
 * from the image's file name. Each image has a parent, an ordered list of children and a position
 * inside its parent; render composites its pixels over those of every ancestor beneath it and the
 * background colour, then hands the result to the toolkit's own render. decode reads the marks and
 * the smallest size, stretch grows some pixel bands while keeping the others, and the scale,
 * rotate, crop and colour operations rework the client pixels. Most changes call destroy so the
 * device bitmap is dropped.
 */
#include "lib/libguitheme/engine/ThemeImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/libguitheme/engine/ThemeImagePixels.h"
#include "support/Log.h"

namespace FX {

namespace {

// How one band of a mark list moves from the old size to the new.
using Span = ThemeImagePixels::Band;

// The band layout of one direction of stretch(): false when the direction
// does not stretch (fewer than two marks, or marks that do not describe
// the current size: unsorted, outside it, or not ending on it). With
// target set, fills the spans and the new marks; false then also means a
// band would get a negative length.
bool planBands(const std::vector<FXint>& marks, FXint size, FXint target, std::vector<Span>* spans,
               std::vector<FXint>* newMarks) {
  // Marks hold band ends; the last must equal the current size, and at least three are needed so
  // at least one band before the last can stretch.
  const FXint n = static_cast<FXint>(marks.size());
  if (n < 3 || marks[n - 1] != size) return false;
  FXint fixed = 0;
  // Bands at even positions keep their length and those at odd positions stretch; fixed sums the
  // kept ones, and a mark below the one before it rejects the list.
  for (FXint k = 0, previous = 0; k < n; previous = marks[k++]) {
    if (marks[k] < previous) return false;
    if (k % 2 == 0) fixed += marks[k] - previous;
  }
  if (!spans) return true;
  // Example: marks 4, 12, 16 on size 16 stretched to 24 keep bands of 4 and 4, so factor is (24 -
  // 8) / (16 - 8) = 2.
  const FXfloat factor = static_cast<FXfloat>(target - fixed) / static_cast<FXfloat>(size - fixed);
  *newMarks = marks;
  spans->clear();
  FXint s = 0;
  FXint d = 0;
  for (FXint k = 0; k < n; ++k) {
    const FXint length = marks[k] - (k ? marks[k - 1] : 0);
    FXint newLength;
    if (k == n - 1) {
      // The last band keeps its length, whether its position is even or odd.
      newLength = length;
    } else if (k == n - 2) {
      // The band before the last absorbs the truncation of the scaled bands, taking what keeps the
      // last band's length and the total on target: in the example 24 - 4 - 4 = 16.
      newLength = target - d - (size - marks[n - 2]);
    } else if (k % 2 == 0 || length == 0) {
      newLength = length;
    } else {
      newLength = static_cast<FXint>(static_cast<FXfloat>(length) * factor);
    }
    if (newLength < 0) return false;
    // Each span records the band's old start and length and its new start and length.
    spans->push_back(Span{s, length, d, newLength});
    s += length;
    d += newLength;
    // Marks before the second-to-last move to the new band ends; in the example the marks become
    // 4, 20, 24.
    if (k < n - 2) (*newMarks)[k] = d;
  }
  (*newMarks)[n - 2] += target - size;
  (*newMarks)[n - 1] = target;
  return d == target;
}

FXColor* allocPixels(FXint w, FXint h, const char* failure) {
  FXColor* pixels = nullptr;
  // A failed allocation throws instead of returning null.
  if (!FXMALLOC(&pixels, FXColor, static_cast<size_t>(w) * h)) throw FXMemoryException(failure);
  return pixels;
}

// Scratch pixels freed on every way out.
class PixelCopy {
  FXColor* pixels;
public:
  PixelCopy(const FXColor* from, FXint w, FXint h, const char* failure) : pixels(allocPixels(w, h, failure)) {
    std::memcpy(pixels, from, sizeof(FXColor) * static_cast<size_t>(w) * h);
  }
  PixelCopy(FXint w, FXint h, const char* failure) : pixels(allocPixels(w, h, failure)) {}
  ~PixelCopy() { FXFREE(&pixels); }
  PixelCopy(const PixelCopy&) = delete;
  PixelCopy& operator=(const PixelCopy&) = delete;
  FXColor* get() const { return pixels; }
};

}  // namespace

// No message map: the image handles no messages of its own.
FXIMPLEMENT(ThemeImage, FXImage, nullptr, 0)

ThemeImage::ThemeImage()
    : parent(nullptr), first(nullptr), last(nullptr), next(nullptr), prev(nullptr), x(0), y(0), backColor(0),
      minWidth(0), minHeight(0) {}

ThemeImage::ThemeImage(FXApp* a, const FXColor* pix, FXuint opts, FXint w, FXint h)
    : FXImage(a, pix, opts, w, h), parent(nullptr), first(nullptr), last(nullptr), next(nullptr), prev(nullptr),
      x(0), y(0), backColor(0), minWidth(0), minHeight(0) {}

// The children take this image's place in its parent's chain, in order,
// or become roots when there is no parent.
ThemeImage::~ThemeImage() {
  // Children get this image's parent, or none, and lose their device bitmaps, whose composite
  // included this image.
  for (ThemeImage* child = first; child; child = child->next) {
    child->parent = parent;
    child->destroy();
  }
  // With a parent and children, the children's chain is spliced in where this image stood, keeping
  // the links among the children.
  if (parent && first) {
    first->prev = prev;
    last->next = next;
    if (prev) prev->next = first; else parent->first = first;
    if (next) next->prev = last; else parent->last = last;
  } else {
    // Otherwise this image leaves its parent's list, if it has one, and each child is cut loose
    // from its siblings.
    unlink();
    for (ThemeImage* child = first; child;) {
      ThemeImage* following = child->next;
      child->next = child->prev = nullptr;
      child = following;
    }
  }
  first = last = next = prev = parent = nullptr;
}

// The parent's first or last moves when this image is at an end of its list.
void ThemeImage::unlink() {
  if (parent) {
    if (prev) prev->next = next; else parent->first = next;
    if (next) next->prev = prev; else parent->last = prev;
  }
  next = prev = nullptr;
}

void ThemeImage::setParent(ThemeImage* p) {
  if (p == parent) return;
  // Walking up from the new parent catches any attempt to place this image under itself or one of
  // its descendants.
  for (ThemeImage* up = p; up; up = up->parent) {
    if (up == this) fxerror("%s::setParent: an image cannot be its own ancestor.\n", getClassName());
  }
  unlink();
  // The children stay attached to this image and move with it.
  if (first) logMessage("ThemeImage::setParent avec fils : pas prévu\n");
  parent = p;
  if (p) {
    // The image joins the end of the new parent's children.
    prev = p->last;
    if (p->last) p->last->next = this; else p->first = this;
    p->last = this;
  }
  // Drops the device bitmap, whose composite was made over the old parent.
  destroy();
}

void ThemeImage::place(FXint& position, FXint value) {
  // A negative value puts the image at 0 in that direction.
  if (value < 0) {
    position = 0;
  } else if (value != position) {
    position = value;
    // A new position changes which parent pixels lie beneath, so the device bitmap is dropped.
    destroy();
  }
}

void ThemeImage::setX(FXint nx) {
  place(x, nx);
}

void ThemeImage::setY(FXint ny) {
  place(y, ny);
}

void ThemeImage::setBackColor(FXColor color) {
  if (color == backColor) return;
  backColor = color;
  destroy();
}

void ThemeImage::decode(const FXString& name) {
  hmark.clear();
  vmark.clear();
  // Example: a name base.H4.H12.V6.ext on a 16 by 20 image gives hmark 4, 12, 16 and vmark 6, 20;
  // with only two marks the vertical direction does not stretch.
  FXint dot = name.find('.');
  if (dot >= 0) {
    // The base name and the extension are never marks.
    for (FXint start = dot + 1;; start = dot + 1) {
      dot = name.find('.', start);
      if (dot < 0) break;
      // An empty segment between two dots is skipped; letters other than V and H are ignored.
      if (dot == start) continue;
      const FXchar kind = name[start];
      // The value is the rest of the segment read as decimal.
      const FXint value = FXIntVal(name.mid(start + 1, dot - start - 1), 10);
      if (kind == 'V') {
        vmark.push_back(value);
        if (value > height) logMessage("ThemeImage::decode : File name incorrect (vertical overrun)");
      } else if (kind == 'H') {
        hmark.push_back(value);
        if (value > width) logMessage("ThemeImage::decode : File name incorrect (horizontal overrun)");
      }
    }
  }
  // The current size closes each list, as planBands requires.
  vmark.push_back(height);
  hmark.push_back(width);
  // The decoded size becomes the smallest size stretch will produce.
  minWidth = width;
  minHeight = height;
}

void ThemeImage::stretch(FXint w, FXint h) {
  // Nothing happens before decode has set a smallest size, or without client pixels.
  if ((minWidth == 0 && minHeight == 0) || !data) return;
  // A direction without usable marks keeps its size whatever was asked; only
  // then are the targets held against the smallest size, so a request below
  // it in such a direction still stretches the other one.
  if (!planBands(hmark, width, 0, nullptr, nullptr)) w = width;
  if (!planBands(vmark, height, 0, nullptr, nullptr)) h = height;
  if (w == width && h == height) return;
  // No shrinking below the decoded size in either direction.
  if (w < minWidth || h < minHeight) return;
  std::vector<Span> hspans, vspans;
  std::vector<FXint> newH = hmark, newV = vmark;
  // If a band would get a negative length, the image stays as it is.
  if (w != width && !planBands(hmark, width, w, &hspans, &newH)) return;
  if (h != height && !planBands(vmark, height, h, &vspans, &newV)) return;

  FXColor* pixels = data;
  bool owned = (options & IMAGE_OWNED) != 0;
  // The buffer being replaced is freed only when the image owns it; an intermediate buffer from
  // the horizontal pass is always freed by the vertical one.
  auto replace = [&](FXColor* fresh) {
    if (owned) FXFREE(&pixels);
    pixels = fresh;
    owned = true;
  };
  // Columns stretch first into a w by height buffer, then rows into w by h, so the vertical pass
  // already reads the new width.
  if (w != width) {
    FXColor* out = nullptr;
    if (!FXMALLOC(&out, FXColor, static_cast<size_t>(w) * height)) fxerror("unable to alloc image");
    ThemeImagePixels::stretchColumns(pixels, width, height, hspans.data(), hspans.size(), out, w);
    replace(out);
  }
  if (h != height) {
    FXColor* out = nullptr;
    if (!FXMALLOC(&out, FXColor, static_cast<size_t>(w) * h)) fxerror("unable to alloc image");
    ThemeImagePixels::stretchRows(pixels, w, vspans.data(), vspans.size(), out);
    replace(out);
  }
  data = pixels;
  // The result is always a buffer this image owns.
  options |= IMAGE_OWNED;
  width = w;
  height = h;
  hmark = newH;
  vmark = newV;
  destroy();
}

ThemeImage& ThemeImage::operator=(const ThemeImage& source) {
  if (this == &source) return *this;
  // The old buffer is freed only when owned; a borrowed one is left to its owner.
  if (options & IMAGE_OWNED) FXFREE(&data);
  data = nullptr;
  options &= ~IMAGE_OWNED;
  const size_t count = static_cast<size_t>(source.width) * source.height;
  if (source.data && count) {
    if (FXMALLOC(&data, FXColor, count)) {
      std::memcpy(data, source.data, sizeof(FXColor) * count);
      options |= IMAGE_OWNED;
    } else {
      // After a failed allocation the image takes the source's size but has no pixels.
      logMessage("ThemeImage::operator= : Echec allocation image");
    }
  }
  // Position, background colour and tree links are not copied.
  width = source.width;
  height = source.height;
  hmark = source.hmark;
  vmark = source.vmark;
  minWidth = source.minWidth;
  minHeight = source.minHeight;
  // The bitmap showed the old pixels.
  destroy();
  return *this;
}

// The composite is built in a scratch buffer of opaque pixels that the
// toolkit's own image rendering then moves into the device bitmap, so the
// window-system side stays the toolkit's on every platform.
void ThemeImage::render() {
  // Nothing without a device-side image to render into.
  if (!xid) return;
  FXTRACE((100, "%s::render %p\n", getClassName(), static_cast<void*>(this)));
  // An image reaching past its parent is not rendered at all; the FXlong sums cannot overflow.
  if (parent && (static_cast<FXlong>(x) + width > parent->width || static_cast<FXlong>(y) + height > parent->height)) {
    printf("Débordement image du parent (%d,%d) (%d,%d)\n", x + width, parent->width, y + height, parent->height);
    return;
  }
  if (!data || width <= 0 || height <= 0) return;

  using Level = ThemeImagePixels::Level;
  // Level 0 is this image's own pixels with its own row stride; each ancestor adds a level
  // starting at its pixel under this image's top-left corner.
  std::vector<Level> levels{{data, width}};
  // left and top are the offset inside the ancestor being visited, growing by each ancestor's
  // position on the way up. Example: x = 3 inside a parent at x = 5 reads the parent from column 3
  // and the grandparent from column 8.
  FXlong left = x, top = y;
  for (const ThemeImage* up = parent; up; up = up->parent) {
    // An ancestor that sticks out of its own parent ends the stack there:
    // no level is ever read outside its pixels.
    if (left + width > up->width || top + height > up->height) {
      printf("Débordement image du parent (%d,%d) (%d,%d)\n", static_cast<FXint>(left + width), up->width,
             static_cast<FXint>(top + height), up->height);
      break;
    }
    // A level without client pixels is transparent.
    if (up->data) levels.push_back(Level{up->data + top * up->width + left, up->width});
    left += up->x;
    top += up->y;
  }

  PixelCopy composed(width, height, "unable to render image");
  ThemeImagePixels::composite(levels.data(), static_cast<FXint>(levels.size()), width, height, backColor,
                              composed.get());

  // Hand the composite to the toolkit's rendering in place of the pixels.
  struct Swap {
    FXColor*& slot;
    FXColor* saved;
    ~Swap() { slot = saved; }
  } swap{data, data};
  // data points at the composite only during the toolkit's render; swap's destructor restores the
  // own pixels on return or throw, before composed, declared earlier, frees the scratch buffer.
  data = composed.get();
  FXImage::render();
}

void ThemeImage::reallocPixels(FXint w, FXint h, bool fatal) {
  const size_t count = static_cast<size_t>(w) * h;
  // A borrowed buffer is replaced by a new one without copying its pixels.
  if (!(options & IMAGE_OWNED)) {
    // Never resize a buffer that belongs to someone else.
    FXColor* fresh = nullptr;
    if (!FXMALLOC(&fresh, FXColor, count)) {
      // With fatal set, the failure is reported through fxerror before the FXMemoryException.
      if (fatal) fxerror("ThemeImage::resize2 unable to resize image");
      throw FXMemoryException("unable to resize image");
    }
    data = fresh;
    options |= IMAGE_OWNED;
  } else if (count != static_cast<size_t>(width) * height) {
    if (!FXRESIZE(&data, FXColor, count)) {
      if (fatal) fxerror("ThemeImage::resize2 unable to resize image");
      throw FXMemoryException("unable to resize image");
    }
  }
}

void ThemeImage::resize2(FXint w, FXint h) {
  // Clamps to at least one pixel and changes only the client buffer and the size fields, not the
  // device bitmap.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if ((w == width && h == height) || !data) return;
  reallocPixels(w, h, true);
  width = w;
  height = h;
}

namespace {

// The box-filter resampling shared by scale and scalePixels; resizeTo
// changes the image's size and buffer between the two passes.
template <class Resize>
void boxScale(FXColor*& pixels, FXint& width, FXint& height, FXint w, FXint h, Resize resizeTo) {
  // Pass one resamples each row into across, w by oldHeight; resizeTo then sizes the image to w by
  // h, and pass two resamples the columns of across into it. pixels is a reference, so it sees the
  // buffer resizeTo makes. Example: 100 by 50 to 40 by 20 goes through a 40 by 50 scratch buffer.
  const FXint oldWidth = width, oldHeight = height;
  PixelCopy across(w, oldHeight, "unable to scale image");
  for (FXint row = 0; row < oldHeight; ++row) {
    const FXColor* in = pixels + static_cast<size_t>(row) * oldWidth;
    FXColor* out = across.get() + static_cast<size_t>(row) * w;
    // Equal widths copy the row instead of filtering it.
    if (w == oldWidth) {
      std::memcpy(out, in, sizeof(FXColor) * w);
    } else {
      ThemeImagePixels::boxLine(in, oldWidth, out, w);
    }
  }
  resizeTo(w, h);
  if (h == oldHeight) {
    std::memcpy(pixels, across.get(), sizeof(FXColor) * static_cast<size_t>(w) * h);
  } else {
    ThemeImagePixels::boxRows(across.get(), w, oldHeight, pixels, h);
  }
}

void scaleMarks(std::vector<FXint>& marks, FXint to, FXint from) {
  // Every mark but the last scales by to / from, truncated, and the last becomes to: 4, 12, 16
  // scaled from 16 to 8 gives 2, 6, 8.
  for (size_t k = 0; k + 1 < marks.size(); ++k) marks[k] = static_cast<FXint>(static_cast<FXlong>(to) * marks[k] / from);
  if (!marks.empty()) marks.back() = to;
}

}  // namespace

void ThemeImage::resample(FXint w, FXint h, bool keepBitmap) {
  const FXint oldWidth = width, oldHeight = height;
  if (keepBitmap) {
    // keepBitmap resizes only the client buffer; otherwise the toolkit's resize is used.
    boxScale(data, width, height, w, h, [this](FXint nw, FXint nh) { resize2(nw, nh); });
  } else {
    boxScale(data, width, height, w, h, [this](FXint nw, FXint nh) { resize(nw, nh); });
  }
  scaleMarks(hmark, w, oldWidth);
  scaleMarks(vmark, h, oldHeight);
  // The smallest sizes scale in the same ratio, so stretch keeps working at the new size.
  minWidth = static_cast<FXint>(static_cast<FXlong>(w) * minWidth / oldWidth);
  minHeight = static_cast<FXint>(static_cast<FXlong>(h) * minHeight / oldHeight);
}

// The third parameter is ignored; sizes are clamped to at least one pixel.
void ThemeImage::scale(FXint w, FXint h, FXint) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  FXTRACE((100, "%s::scale(%d,%d)\n", getClassName(), w, h));
  if (w == width && h == height) return;
  if (!data) {
    // Without pixels only the size changes.
    resize(w, h);
    return;
  }
  resample(w, h, false);
  destroy();
}

void ThemeImage::scalePixels(FXint w, FXint h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if ((w == width && h == height) || !data) return;
  // Unlike scale, leaves the device bitmap in place.
  resample(w, h, true);
}

void ThemeImage::scaleBy(FXfloat factor) {
  // The products are truncated; scale then clamps them to at least one pixel.
  scale(static_cast<FXint>(factor * static_cast<FXfloat>(width)), static_cast<FXint>(factor * static_cast<FXfloat>(height)));
}

void ThemeImage::adjustTo(FXint w, FXint h) {
  if (w == width && h == height) return;
  if (w < 2 || h < 2 || !data) {
    fxwarning("%s::adjustTo: width or height too small.\n", getClassName());
    return;
  }
  // Fits the image inside w by h keeping its shape, comparing ratios as long double so integer
  // division cannot truncate them. Example: 200 by 100 into 50 by 50 has ratio 2 above 1, so it
  // becomes 50 by 25.
  if (static_cast<long double>(width) / height > static_cast<long double>(w) / h) {
    scale(w, static_cast<FXint>(static_cast<FXlong>(w) * height / width));
  } else {
    scale(static_cast<FXint>(static_cast<FXlong>(h) * width / height), h);
  }
}

void ThemeImage::mirror(bool horizontal, bool vertical) {
  FXTRACE((100, "%s::mirror(%d,%d)\n", getClassName(), horizontal, vertical));
  if ((!horizontal && !vertical) || !data) return;
  if (vertical && height > 1) {
    // Swaps whole rows from both ends toward the middle; the middle row of an odd height stays
    // put.
    for (FXint top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(data + static_cast<size_t>(top) * width, data + static_cast<size_t>(top + 1) * width,
                       data + static_cast<size_t>(bottom) * width);
    }
  }
  if (horizontal && width > 1) {
    for (FXint row = 0; row < height; ++row) {
      std::reverse(data + static_cast<size_t>(row) * width, data + static_cast<size_t>(row + 1) * width);
    }
  }
  destroy();
}

void ThemeImage::rotate(FXint degrees) {
  FXTRACE((100, "%s::rotate(%d)\n", getClassName(), degrees));
  // Normalises to 0 to 359, so -90 becomes 270.
  degrees = ((degrees % 360) + 360) % 360;
  if (degrees == 0 || width <= 1 || height <= 1) return;
  if (degrees != 90 && degrees != 180 && degrees != 270) {
    fxwarning("%s::rotate: rotation by %d degrees not implemented.\n", getClassName(), degrees);
    return;
  }
  // Without pixels only the size follows the turn.
  if (!data) {
    if (degrees == 180) {
      resize(width, height);
    } else {
      resize(height, width);
    }
    return;
  }
  const FXint oldWidth = width, oldHeight = height;
  // The old pixels are copied first because both branches overwrite data, and resize may replace
  // it.
  PixelCopy old(data, oldWidth, oldHeight, "unable to rotate image");
  const FXColor* in = old.get();
  if (degrees == 180) {
    const size_t count = static_cast<size_t>(oldWidth) * oldHeight;
    // A half turn reverses the pixel order.
    for (size_t i = 0; i < count; ++i) data[i] = in[count - 1 - i];
  } else {
    resize(oldHeight, oldWidth);
    // New row r is old column oldWidth-1-r top to bottom (a quarter turn
    // counter-clockwise), or old column r bottom to top (clockwise).
    for (FXint r = 0; r < oldWidth; ++r) {
      FXColor* out = data + static_cast<size_t>(r) * oldHeight;
      for (FXint c = 0; c < oldHeight; ++c) {
        out[c] = degrees == 90 ? in[static_cast<size_t>(c) * oldWidth + (oldWidth - 1 - r)]
                               : in[static_cast<size_t>(oldHeight - 1 - c) * oldWidth + r];
      }
    }
  }
  destroy();
}

void ThemeImage::crop(FXint cx, FXint cy, FXint w, FXint h, FXColor color) {
  // A rectangle wholly right of or below the image, or wholly left of or above it, goes to
  // fxerror.
  if (cx >= width || cy >= height || static_cast<FXlong>(cx) + std::max(w, 1) <= 0 ||
      static_cast<FXlong>(cy) + std::max(h, 1) <= 0) {
    fxerror("%s::crop: bad arguments.\n", getClassName());
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  FXTRACE((100, "%s::crop(%d,%d,%d,%d)\n", getClassName(), cx, cy, w, h));
  if (!data) {
    resize(w, h);
    return;
  }
  const FXint oldWidth = width, oldHeight = height;
  PixelCopy old(data, oldWidth, oldHeight, "unable to crop image");
  resize(w, h);
  std::fill(data, data + static_cast<size_t>(w) * h, color);
  // Only the overlap is copied; the rest of the new image keeps color. Example: on a 10 by 10
  // image, crop(-2, -2, 5, 5) copies the 3 by 3 block at (0, 0) to (2, 2) of the 5 by 5 result.
  const FXint left = std::max(cx, 0), top = std::max(cy, 0);
  const FXint cw = static_cast<FXint>(std::min<FXlong>(static_cast<FXlong>(cx) + w, oldWidth) - left);
  const FXint ch = static_cast<FXint>(std::min<FXlong>(static_cast<FXlong>(cy) + h, oldHeight) - top);
  FXASSERT(cw>0);
  FXASSERT(ch>0);
  for (FXint j = 0; j < ch; ++j) {
    std::memcpy(data + static_cast<size_t>(top - cy + j) * w + (left - cx),
                old.get() + static_cast<size_t>(top + j) * oldWidth + left, sizeof(FXColor) * cw);
  }
  destroy();
}

void ThemeImage::fill(FXColor color) {
  if (!data) return;
  std::fill(data, data + static_cast<size_t>(width) * height, color);
  destroy();
}

void ThemeImage::fade(FXColor color, FXint factor) {
  if (!data) return;
  factor = std::max(0, std::min(factor, 255));
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    FXColor out = 0;
    for (FXint shift = 0; shift < 32; shift += 8) {
      // Each byte, alpha included, takes factor / 255 of the pixel and the rest of color; (v + (v
      // >> 8)) >> 8 stands in for division by 255. Example: pixel 200, color 0 and factor 128 give
      // v = 25600 and then 100.
      const FXuint v = ((data[i] >> shift) & 0xFF) * factor + ((color >> shift) & 0xFF) * (255 - factor);
      out |= (((v + (v >> 8)) >> 8) & 0xFF) << shift;
    }
    data[i] = out;
  }
  destroy();
}

namespace {

// Displacement in 1/256 pixel of line r of n lines: the first line moves
// most for a positive shear, the last for a negative one. A single line
// takes the whole displacement; nothing moves left of the start.
FXint shearOffset(FXint shear, FXint r, FXint n) {
  const FXint magnitude = shear < 0 ? -shear : shear;
  // With one line the offset is the whole shear less one unit.
  if (n <= 1) return magnitude - 1;
  const FXlong u = shear > 0 ? (static_cast<FXlong>(shear) * (n - 1) - 1 - static_cast<FXlong>(r) * shear) / (n - 1)
                             : (static_cast<FXlong>(r) * magnitude - 1) / (n - 1);
  return static_cast<FXint>(std::max<FXlong>(u, 0));
}

}  // namespace

// Rows move along themselves for a horizontal shear, columns for a vertical one.
void ThemeImage::shearLines(FXint shear, FXColor color, bool horizontal) {
  // The image grows by the shear rounded up to whole pixels: 300 gives 2.
  const FXint grow = static_cast<FXint>((std::abs(static_cast<FXlong>(shear)) + 255) / 256);
  const FXint oldWidth = width, oldHeight = height;
  const FXint newWidth = horizontal ? width + grow : width, newHeight = horizontal ? height : height + grow;
  if (!data) {
    resize(newWidth, newHeight);
    return;
  }
  // The old pixels are saved before resize replaces the buffer.
  PixelCopy old(data, oldWidth, oldHeight, horizontal ? "unable to xshear image" : "unable to yshear image");
  resize(newWidth, newHeight);
  const FXint lines = horizontal ? oldHeight : oldWidth;
  for (FXint l = 0; l < lines; ++l) {
    const FXint u = shear ? shearOffset(shear, l, lines) : 0;
    if (horizontal) {
      ThemeImagePixels::shearLine(old.get() + static_cast<size_t>(l) * oldWidth, 1, oldWidth,
                                  data + static_cast<size_t>(l) * newWidth, 1, newWidth, u, color);
    } else {
      // A column starts at offset l and steps one row at a time, oldWidth in the source and
      // newWidth in the destination.
      ThemeImagePixels::shearLine(old.get() + l, oldWidth, oldHeight, data + l, newWidth, newHeight, u, color);
    }
  }
  destroy();
}

void ThemeImage::xshear(FXint shear, FXColor color) {
  FXTRACE((100, "%s::xshear(%d)\n", getClassName(), shear));
  shearLines(shear, color, true);
}

void ThemeImage::yshear(FXint shear, FXColor color) {
  FXTRACE((100, "%s::yshear(%d)\n", getClassName(), shear));
  shearLines(shear, color, false);
}

void ThemeImage::hgradient(FXColor left, FXColor right) {
  // Images below 2 pixels in either direction are left as they are.
  if (!data || width < 2 || height < 2) return;
  ThemeImagePixels::ramp(data, width, 1, left, right);
  // The first row is ramped once and copied into every other row.
  for (FXint row = 1; row < height; ++row) std::memcpy(data + static_cast<size_t>(row) * width, data, sizeof(FXColor) * width);
  destroy();
}

void ThemeImage::vgradient(FXColor top, FXColor bottom) {
  if (!data || width < 2 || height < 2) return;
  for (FXint row = 0; row < height; ++row) {
    FXColor* line = data + static_cast<size_t>(row) * width;
    // Each row is one colour, taken from rampAt for that row.
    std::fill(line, line + width, ThemeImagePixels::rampAt(top, bottom, row, height));
  }
  destroy();
}

// Each row's end colours are rounded to bytes before the row is ramped.
void ThemeImage::gradient(FXColor topleft, FXColor topright, FXColor bottomleft, FXColor bottomright) {
  if (!data || width < 2 || height < 2) return;
  for (FXint row = 0; row < height; ++row) {
    ThemeImagePixels::ramp(data + static_cast<size_t>(row) * width, width, 1,
                           ThemeImagePixels::rampAt(topleft, bottomleft, row, height),
                           ThemeImagePixels::rampAt(topright, bottomright, row, height));
  }
  destroy();
}

void ThemeImage::blend(FXColor color) {
  if (!data) return;
  const FXint cr = FXREDVAL(color), cg = FXGREENVAL(color), cb = FXBLUEVAL(color);
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    const FXColor p = data[i];
    // Mixes each channel toward color by the pixel's alpha and keeps that alpha: channel 255 over
    // 0 with alpha 128 gives 128.
    const FXint a = FXALPHAVAL(p);
    auto mix = [a](FXint pc, FXint c) {
      const FXint t = (pc - c) * a;
      // Adding t >> 8 and 128 before the shift by 8 divides by 255 with rounding.
      return (c + ((t + (t >> 8) + 128) >> 8)) & 0xFF;
    };
    data[i] = FXRGBA(mix(FXREDVAL(p), cr), mix(FXGREENVAL(p), cg), mix(FXBLUEVAL(p), cb), a);
  }
  destroy();
}

// Prints both mark lists on standard output.
void ThemeImage::dumpMarks() const {
  printf("hmark ");
  for (FXint mark : hmark) printf("%d,", mark);
  printf("\nvmark ");
  for (FXint mark : vmark) printf("%d,", mark);
  printf("\n");
}

namespace {

unsigned long long address(const void* p) {
  return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p));
}

// Prints the images below image, indented by depth, and counts them.
FXint dumpBelow(const ThemeImage* image, FXint depth) {
  FXint count = 0;
  for (const ThemeImage* child = image->getFirst(); child; child = child->getNext()) {
    printf("%*sChild %llx : parent %llx, next %llx, prev %llx, first %llx, last %llx, (%d,%d) (%d,%d)\n", 2 * depth,
           "", address(child), address(child->getParent()), address(child->getNext()), address(child->getPrev()),
           address(child->getFirst()), address(child->getLast()), child->getX(), child->getY(), child->getWidth(),
           child->getHeight());
    // Each child counts itself plus everything below it.
    count += 1 + dumpBelow(child, depth + 1);
  }
  return count;
}

}  // namespace

void ThemeImage::dumpTree() const {
  // The root itself is not in the total.
  printf("Image tree %llx, (%d,%d)\n", address(this), width, height);
  printf("Total %d items\n", dumpBelow(this, 1));
}

}  // namespace FX
