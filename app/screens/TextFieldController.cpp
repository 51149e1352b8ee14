#include "app/screens/TextFieldController.h"

#include "app/screens/TextFieldCell.h"
#include "platform/ui/NavigationController.h"

TextFieldController::TextFieldController(SectionList dataSource, std::string title,
                                         std::shared_ptr<TextFieldCell> textField)
    : BaseController(std::move(dataSource), std::move(title)), textField(std::move(textField)) {}

void TextFieldController::loadView() {
  BaseController::loadView();
  // The buttons belong to this screen, so they never outlive it.
  navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [this] { SaveText(); }));
  navigationItem().setLeftBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Cancel, [this] { Cancel(); }));
}

void TextFieldController::SaveText() {
  if (!textField || !textField->textField) {
    return;
  }
  ui::TextField& field = *textField->textField;
  (void)textField->textFieldShouldReturn(field);
  // A refused duplicate closes the editor too: its message then shows over the screen below,
  // and the stored name stays as it was.
  if (!field.text().empty() && navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}

void TextFieldController::Cancel() {
  if (navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}
