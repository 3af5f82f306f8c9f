// The event loop drained, for a test's check that something did not happen
// on this thread: a fixed wait proves nothing on a loaded machine, this
// returns once the program has done what an action set going, however long
// that took.
#pragma once

// Handles every event posted to this thread so far and what those post in
// turn, until a round of the event loop handles nothing new (twenty rounds
// at most, for a widget that animates), and deletes what was left for
// deletion.
void DrainPostedEvents();
