/*
 * Acts as a second X client that owns a selection. The constructor opens its own display
 * connection, makes a one-pixel window, takes the selection and starts a thread that answers
 * conversion requests. The destructor sets the stop flag, joins the thread, then destroys the
 * window and closes the connection. sendServerTime opens a separate short-lived connection, so
 * that a property change on the tested program's window reaches that program's toolkit with a
 * server timestamp.
 */
#include "common/gui/SelectionOwner.h"

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "common/Wait.h"

struct SelectionOwner::Connection {
  Display* display = nullptr;
  Window window = 0;
  Atom selection = None;
  Atom utf8 = None;
  Atom targets = None;
};

// The X server may turn a connection away under load: ask again for a while.
static Display* openDisplay() {
  Display* display = nullptr;
  waitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; }, 10000, 50);
  return display;
}

SelectionOwner::SelectionOwner(const char* selection, const std::string& content)
    : x(new Connection), text(content) {
  x->display = openDisplay();
  if (!x->display) return;
  x->window = XCreateSimpleWindow(x->display, DefaultRootWindow(x->display), 0, 0, 1, 1, 0, 0, 0);
  x->selection = XInternAtom(x->display, selection, False);
  x->utf8 = XInternAtom(x->display, "UTF8_STRING", False);
  x->targets = XInternAtom(x->display, "TARGETS", False);
  XSetSelectionOwner(x->display, x->selection, x->window, CurrentTime);
  // Ownership is read back from the server rather than assumed from the request.
  owning = XGetSelectionOwner(x->display, x->selection) == x->window;
  worker = std::thread(&SelectionOwner::serve, this);
}

void SelectionOwner::sendServerTime(unsigned long window) {
  Display* display = openDisplay();
  if (!display) return;
  const Atom stamp = XInternAtom(display, "SELVAR_TIME", False);
  // Setting and then deleting an empty property gives the window's client property-change
  // notifications stamped with the server time, and leaves no property behind.
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(""), 0);
  XDeleteProperty(display, window, stamp);
  XSync(display, False);
  XCloseDisplay(display);
}

SelectionOwner::~SelectionOwner() {
  stopping = true;
  if (worker.joinable()) worker.join();
  if (x->display) {
    XDestroyWindow(x->display, x->window);
    XCloseDisplay(x->display);
  }
}

// Only this thread touches the connection until it ends.
void SelectionOwner::serve() {
  while (!stopping) {
    // Polls instead of blocking in XNextEvent, so the loop sees the stop flag within a few
    // milliseconds.
    if (!XPending(x->display)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    XEvent event;
    XNextEvent(x->display, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    // Clients that predate ICCCM 2 name no property: use the target's.
    const Atom property = request.property != None ? request.property : request.target;
    XSelectionEvent reply = {};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = property;
    // TARGETS lists the two forms offered, and UTF8_STRING writes the text and is the only request
    // counted. Any other target is refused by a reply whose property is None.
    if (request.target == x->targets) {
      Atom offered[] = {x->targets, x->utf8};
      XChangeProperty(x->display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 2);
    } else if (request.target == x->utf8) {
      XChangeProperty(x->display, request.requestor, property, x->utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
      ++answered;
    } else {
      reply.property = None;
    }
    XEvent notify;
    notify.xselection = reply;
    XSendEvent(x->display, request.requestor, False, NoEventMask, &notify);
    XFlush(x->display);
  }
}
