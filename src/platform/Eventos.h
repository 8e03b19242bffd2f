// The turn of the event loop that polling waits take, and the periodic timers that tick in it.
#pragma once

#include <functional>

namespace platform {

// A periodic timer in the manner of the system's SetTimer: its procedure runs from
// DespacharTemporizadores once its interval has passed by the steady clock (Milisegundos).
// Ticks missed while nobody dispatched are not repeated: one tick, then a full interval.
// Returns the timer's identifier, greater than 0.
int SetTimer(int milisegundos, std::function<void()> procedimiento);
// Stops a timer; an identifier that names none is ignored.
void KillTimer(int id);
// Runs the procedures of the timers that are due.
void DespacharTemporizadores();

// One turn of a wait that polls (DoEvents): the application's pending events, the events
// of the sockets and the due timers. It waits a few milliseconds at most for a socket to
// become ready, so that a polling loop does not spin.
void Ceder();

}  // namespace platform
