/*
 * Builds rows whose switch is bound to one boolean of a BaseDictionary record. The factories store
 * the title, the optional next screen, the key and the record. Each drawing makes a fresh cell
 * whose switch starts from the stored value. A flip reaches switchMe through a weak reference, and
 * switchMe writes the new state with SetBoolValue.
 */
#include "app/screens/OnOffCell.h"

#include "app/model/BaseDictionary.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

std::shared_ptr<OnOffCell> OnOffCell::initWithTitle(std::string title, std::string boolTag, BaseDictionary& dict) {
  // The short form opens no deeper screen: it passes no controller name and an empty section list.
  return initWithTitle(std::move(title), std::nullopt, {}, std::move(boolTag), dict);
}

std::shared_ptr<OnOffCell> OnOffCell::initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                    SectionList nextDataSource, std::string boolTag,
                                                    BaseDictionary& dict) {
  auto cell = std::make_shared<OnOffCell>();
  cell->title = std::move(title);
  cell->nextViewControllerClassName = std::move(nextControllerName);
  cell->nextDataSource = std::move(nextDataSource);
  cell->boolTag = std::move(boolTag);
  cell->basedict = &dict;
  return cell;
}

std::shared_ptr<ui::TableViewCell> OnOffCell::getTableViewCell(ui::TableView&) {
  // Never reused: each drawing makes its own switch, bound to this row.
  auto cell = std::make_shared<ui::TableViewCell>(cellIdentifier);
  cell->setSelectionStyle(ui::SelectionStyle::None);
  auto control = std::make_shared<ui::Switch>(ui::Rect{200, 10, 100, 28});
  control->setTag(SwitchTag);
  // With no record the switch is drawn off.
  control->setOn(basedict != nullptr && basedict->GetBoolValue(boolTag), ui::Animated::No);
  // The cell may outlive the row (a list rebuilt while its screen shows): a flip then does nothing.
  control->onValueChanged = [row = weak_from_this()](ui::Switch& flipped) {
    if (auto held = row.lock()) {
      held->switchMe(flipped);
    }
  };
  cell->addSubview(control);
  cell->setText(title);
  setAccessory(*cell);
  return cell;
}

void OnOffCell::switchMe(ui::Switch& control) {
  // With no record, a flip changes only the switch on screen; nothing is stored.
  if (basedict != nullptr) {
    basedict->SetBoolValue(boolTag, control.isOn());
  }
}
