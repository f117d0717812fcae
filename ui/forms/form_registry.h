// Creates forms by class name, for openers that name a form and for the
// headless driver's "open" command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

// A new form of `className`, or null when the program has no such form.
std::unique_ptr<Form> CreateForm(const std::string& className, Ui& ui, AppState& state);

// The class names CreateForm knows, in alphabetical order.
std::vector<std::string> FormClassNames();

// Creates the form and runs it modally; returns its result, or kResultCancel
// when there is no such form.
int OpenForm(const std::string& className, Ui& ui, AppState& state);

}  // namespace karvel
