#pragma once

#include "conference/model/Outcome.h"

// Shows what a count's rule answered through the module's Dialogs: a refusal as a warning, an
// error as an error, a question as Yes/No. Returns whether the action goes on (nothing to say,
// a warning or information shown, or Yes answered).
bool showOutcome(const model::Outcome &outcome);
