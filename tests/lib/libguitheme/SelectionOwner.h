#ifndef SELVAR_TESTS_SELECTIONOWNER_H
#define SELVAR_TESTS_SELECTIONOWNER_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// Another X client holding a selection ("CLIPBOARD" or "PRIMARY") with a
// text, as a second program on the display would: it has its own
// connection and answers conversion requests (UTF8_STRING, TARGETS) from
// its own thread while the program under test waits for the data.
class SelectionOwner {
public:
  SelectionOwner(const char* selection, const std::string& text);
  ~SelectionOwner();
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  // True when the X server made this client the selection's owner.
  bool owns() const { return owning; }

  // How many requests for the text were answered.
  int served() const { return answered.load(); }

private:
  void serve();

  struct Connection;  // Xlib stays out of the tests, whose names its macros clash with
  std::unique_ptr<Connection> x;
  std::string text;
  bool owning = false;
  std::atomic<int> answered{0};
  std::atomic<bool> stopping{false};
  std::thread worker;
};

#endif
