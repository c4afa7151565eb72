// Whether the work has changes that no file holds: read by the window title
// and the recovery copy, set by the commands that save, load or start a work.
// Kept by the undo history (state/history.h), by position: nothing here
// compares the work.
#pragma once

#include <cstdint>
#include <string>

namespace state {

// A number that changes whenever the work changes through something the user
// did; equal numbers mean an unchanged work. It moves when a step ends (a
// painting gesture at the release of its button, a command when it returns),
// at an undo or redo, and when the work is noted as saved.
uint64_t work_generation();

// True while the work differs from what the last save or load left (a new
// work, and the work at start-up, count as saved): undoing back to that point
// makes it false again, and it stays true once that point is out of reach
// (its step dropped from the history, or a new change after undoing past it).
bool work_modified();

// The work as it stands is what the last save or load left: called by the
// save and load commands after they succeeded, by new work, and at start-up.
void note_work_saved();

// The work was replaced by a file's or a new one (a load, new work): as
// note_work_saved, and the work's file becomes `path` ("" for none; see
// state/work_file.h). Inside a command whose change is a step, that step
// keeps the file and saved point it replaced: its undo brings them back with
// the work (the title and the recovery copy are named after the work undone
// to, which is as saved or as modified as it was), its redo the new ones.
void note_work_replaced(const std::string& path);

}  // namespace state
