/*
 * Each wait polls until the worker clears pending or alive; every poll handles the window's
 * events, then sleeps.
 */
#include "thread/SyncGuiThread.h"

using namespace FX;

SyncGuiThread::SyncGuiThread() {}

void SyncGuiThread::waitWhilePending(FXWindow* window) {
  while (pending) pollOnce(window);
}

void SyncGuiThread::waitWhileAlive(FXWindow* window) {
  while (alive) pollOnce(window);
}
