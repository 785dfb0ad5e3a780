#ifndef SELVAR_TESTS_RECORDER_H
#define SELVAR_TESTS_RECORDER_H

#include <fox-1.6/fx.h>

#include <map>

// A message target that counts what it receives by message type. It answers
// "handled" to commands only, so that every other message takes its default
// course.
class Recorder : public FX::FXObject {
public:
  std::map<FX::FXuint, int> received;
  long handle(FX::FXObject*, FX::FXSelector sel, void*) override {
    ++received[FXSELTYPE(sel)];
    return FXSELTYPE(sel) == FX::SEL_COMMAND ? 1 : 0;
  }
  int count(FX::FXuint type) const {
    auto it = received.find(type);
    return it == received.end() ? 0 : it->second;
  }
};

#endif
