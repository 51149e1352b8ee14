#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseCell.h"
#include "platform/ui/TextField.h"

class Schedule;

// The one row of the name editor: a text field holding the record's name. The return key (or the
// editor's "Done") stores a valid name through the record, which decides about writing its file;
// an empty name, or a profile name another profile has in any letter case, is refused.
class TextFieldCell : public BaseCell, public ui::TextFieldDelegate {
 public:
  static std::shared_ptr<TextFieldCell> initWithTitle(std::string title, Schedule& schedule);
  static std::shared_ptr<TextFieldCell> initWithTitle(std::string title, Profile& profile);

  TextFieldCell() { cellIdentifier = "TextFieldCell"; }
  ~TextFieldCell() override;

  // A new cell and field each time, showing the stored name or the placeholder, with the focus.
  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  // Stores or refuses the text; always true.
  bool textFieldShouldReturn(ui::TextField& field) override;
  void cellSelected(ui::ViewController& controller) override;

  std::string nameTag;
  std::string placeholderLabel;
  // The field of the cell last made; null before the first drawing.
  std::shared_ptr<ui::TextField> textField;
};
