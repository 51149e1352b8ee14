#include "app/screens/TextFieldCell.h"

#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "shared/Keys.h"

namespace {

// The field's cells are made under another identifier than the one asked for, so a cell is never
// reused: each opening of the editor shows the record's name as it is now.
constexpr const char* MadeCellIdentifier = "textCell";

void showRefusal(const std::string& message) {
  std::make_shared<ui::AlertView>(ui::localizedString("Save Alert"), ui::localizedString(message), nullptr, "OK")
      ->show();
}

}  // namespace

std::shared_ptr<TextFieldCell> TextFieldCell::initWithTitle(std::string title, Schedule& schedule) {
  auto row = std::make_shared<TextFieldCell>();
  row->title = std::move(title);
  row->basedict = &schedule;
  row->nameTag = NameKey;
  row->placeholderLabel = " Enter Schedule Name Here";
  return row;
}

std::shared_ptr<TextFieldCell> TextFieldCell::initWithTitle(std::string title, Profile& profile) {
  auto row = std::make_shared<TextFieldCell>();
  row->title = std::move(title);
  row->basedict = &profile;
  row->profile = &profile;
  row->nameTag = NameKey;
  row->placeholderLabel = " Enter Profile Name Here";
  return row;
}

TextFieldCell::~TextFieldCell() {
  // The field may outlive the row in a cell someone still holds: it must not call back.
  if (textField && textField->delegate() == this) {
    textField->setDelegate(nullptr);
  }
}

std::shared_ptr<ui::TableViewCell> TextFieldCell::getTableViewCell(ui::TableView& table) {
  std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(cellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(MadeCellIdentifier);
    textField = std::make_shared<ui::TextField>(ui::Rect{20, 10, 280, 25});
    cell->addSubview(textField);
  }
  auto field = cell->subviews().empty() ? nullptr : std::dynamic_pointer_cast<ui::TextField>(cell->subviews().back());
  if (!field) {
    return cell;
  }
  title = basedict != nullptr ? basedict->GetStringValue(nameTag) : "";
  if (!title.empty()) {
    field->setText(title);
  } else {
    field->setPlaceholder(ui::localizedString(placeholderLabel));
  }
  field->setDelegate(this);
  (void)field->becomeFirstResponder();
  cell->setSelectionStyle(ui::SelectionStyle::None);
  return cell;
}

bool TextFieldCell::textFieldShouldReturn(ui::TextField& field) {
  const std::string& text = field.text();
  if (text.empty()) {
    showRefusal("Cannot Save an empty name");
    return true;
  }
  // Only a profile's name must be unique; its own name in another letter case is no duplicate.
  if (profile != nullptr) {
    if (std::optional<std::string> refusal = profile->RenameRefusal(text)) {
      showRefusal(*refusal);
      return true;
    }
  }
  (void)field.resignFirstResponder();
  if (basedict != nullptr) {
    basedict->SetValue(nameTag, platform::PlistValue(text));
  }
  return true;
}

void TextFieldCell::cellSelected(ui::ViewController&) {}
