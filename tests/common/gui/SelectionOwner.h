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

  // Bring the program's toolkit the X server's current time: a property
  // of one of its top windows changes, and the server tells it so with the
  // time. The toolkit takes a selection with the time of the last event it
  // saw, and the server ignores a time older than the selection's last
  // change, such as an owner before made with the current time. The caller
  // then lets its event loop run.
  static void sendServerTime(unsigned long window);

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
