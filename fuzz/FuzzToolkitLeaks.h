#ifndef SELVAR_FUZZ_FUZZTOOLKITLEAKS_H
#define SELVAR_FUZZ_FUZZTOOLKITLEAKS_H

// Included once by each picture-loader fuzz target. The toolkit's PNG and
// JPEG readers leave a row of scratch memory behind when the image data
// turns out corrupt, which nothing outside them can free; the pixels they
// leave are freed by the loaders. Full stacks are needed to see the
// readers' frames, since the toolkit is built without frame pointers.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:fxloadPNG\nleak:fxloadJPG\n";
}

extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

#endif
