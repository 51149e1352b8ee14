#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseController.h"

class TextFieldCell;

// The name editor: one text-field row, "Cancel" on the left and "Done" on the right. "Done"
// stores the name as the return key does, then closes the editor; "Cancel" closes it and stores
// nothing.
class TextFieldController : public BaseController {
 public:
  // initWithDataSource(dataSource, title, textField).
  TextFieldController(SectionList dataSource, std::string title, std::shared_ptr<TextFieldCell> textField);

  void loadView() override;
  void SaveText();
  void Cancel();

  std::shared_ptr<TextFieldCell> textField;
};
