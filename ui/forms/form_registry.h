// The forms of the program, by type. A form opens another by naming its
// class (OpenForm<CSliceDlg>), so a misspelt form does not build; the
// headless driver's "open" command and the screenshots find forms by their
// class names in the registry, which takes each name from the class itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

// One kind of form: its class name and how to make one.
struct FormType {
  const char* className;
  std::unique_ptr<Form> (*create)(Ui& ui, AppState& state);
};

template <typename F>
std::unique_ptr<Form> MakeForm(Ui& ui, AppState& state) {
  return std::make_unique<F>(ui, state);
}

template <typename F>
constexpr FormType FormTypeOf() {
  return {F::kClassName, &MakeForm<F>};
}

// Creates a form of `type` and runs it modally; returns its result.
int OpenForm(const FormType& type, Ui& ui, AppState& state);

template <typename F>
int OpenForm(Ui& ui, AppState& state) {
  return OpenForm(FormTypeOf<F>(), ui, state);
}

// A new form of `className`, or null when the program has no such form.
std::unique_ptr<Form> CreateForm(const std::string& className, Ui& ui, AppState& state);

// The class names CreateForm knows, in alphabetical order.
std::vector<std::string> FormClassNames();

}  // namespace karvel
