/*
 * Builds the deeper demo screens on DemoTableController: a time or date picker, a name editor, a
 * day checklist, a hundred-row list and a read-only text. Each reads and writes the shared
 * DemoState and calls report, which makes the first screen redraw its status and value rows. Row
 * text comes from closures that run on every reload, so rows show the state as it is at that
 * moment. Closures handed to the table and to buttons capture this, or a weak self pointer where
 * the screen is built outside a class.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/demo/DemoScreens.h"

// The deeper screens of the demo: a checklist, two pickers, a name editor, a long list, a text.
namespace demo {
namespace {

// Indexed by the day numbers 0 to 6 kept in DemoState::days.
constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

class PickerScreen : public DemoTableController {
 public:
  // isReminder picks the title, the DemoState field that value() edits, and whether the picker
  // shows the date as well as the time.
  PickerScreen(std::shared_ptr<DemoState> state, bool isReminder)
      : DemoTableController(isReminder ? "Reminder" : "Alarm Time", ui::TableViewStyle::Grouped,
                            [this] { return sections(); }),
        state_(std::move(state)),
        isReminder_(isReminder) {}

  // Replaces the default view with a grey root holding a table and a date picker; setTableView
  // makes tableView() and the reloads below reach this table.
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Screen::applicationFrame());
    root->setBackgroundColor(ui::Color::LightGray);
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 216}, ui::TableViewStyle::Grouped);
    table->setDataSource(this);
    table->setDelegate(this);
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect{0, 200, 320, 216});
    picker->setDatePickerMode(isReminder_ ? ui::DatePickerMode::DateAndTime : ui::DatePickerMode::Time);
    picker->setMinuteInterval(5);
    picker->setDate(value());
    // Each move writes the shared field, reports the new time and reloads this table so its one
    // row shows the value.
    picker->onValueChanged = [this](ui::DatePicker& moved) {
      value() = moved.date();
      state_->report(title() + " " + formatTime(value(), isReminder_));
      if (ui::TableView* shown = tableView()) {
        shown->reloadData();
      }
    };
    root->addSubview(table);
    root->addSubview(picker);
    setTableView(table);
    setView(root);
  }

  // Selects the only row, section 0 row 0, relying on loadView having set the table.
  void viewDidLoad() override {
    tableView()->selectRowAtIndexPath(ui::IndexPath{0, 0}, ui::Animated::No, ui::ScrollPosition::None);
  }

 private:
  // Returns a reference so the picker writes straight into the shared reminder or alarm.
  double& value() { return isReminder_ ? state_->reminder : state_->alarm; }
  std::vector<DemoSection> sections() {
    return {{"",
             {plainRow(
                 [this] {
                   // Computed on each draw, so after a reload the row shows the current value.
                   return std::string(isReminder_ ? "Remind me" : "Wake at") + "     " +
                          formatTime(value(), isReminder_);
                 },
                 nullptr)}}};
  }

  std::shared_ptr<DemoState> state_;
  bool isReminder_;
};

class NameScreen : public DemoTableController, public ui::TextFieldDelegate {
 public:
  explicit NameScreen(std::shared_ptr<DemoState> state)
      : DemoTableController("Name", ui::TableViewStyle::Grouped, [this] { return sections(); }),
        state_(std::move(state)) {
    // Cancel pops without storing, so whatever was typed is dropped.
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Cancel, [this] {
      navigationController()->popViewControllerAnimated(ui::Animated::Yes);
    }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [this] {
      // Done pops only when store succeeds; an empty name leaves the screen open behind an alert.
      if (store()) {
        navigationController()->popViewControllerAnimated(ui::Animated::Yes);
      }
    }));
  }

  // Return tries to store but never pops the screen.
  bool textFieldShouldReturn(ui::TextField&) override {
    (void)store();
    return true;
  }

 private:
  bool store() {
    // Missing or empty text shows an alert and keeps the previous name.
    if (!field_ || field_->text().empty()) {
      std::make_shared<ui::AlertView>("Save Alert", "Cannot save an empty name", nullptr, "OK")->show();
      return false;
    }
    state_->name = field_->text();
    state_->report("Name: " + state_->name);
    return true;
  }

  std::vector<DemoSection> sections() {
    DemoRow row;
    row.identifier = "textCell";
    // The field is made once and kept in field_, so redraws after a reload reuse it and keep what
    // was typed instead of resetting to the stored name.
    row.draw = [this](ui::TableViewCell& cell) {
      if (!field_) {
        field_ = std::make_shared<ui::TextField>(ui::Rect{20, 10, 280, 25});
        field_->setText(state_->name);
        field_->setPlaceholder(" Enter a name here");
        field_->setDelegate(this);
      }
      cell.addSubview(field_);
      cell.setSelectionStyle(ui::SelectionStyle::None);
      (void)field_->becomeFirstResponder();
    };
    return {{"", {row}}};
  }

  std::shared_ptr<DemoState> state_;
  std::shared_ptr<ui::TextField> field_;
};

}  // namespace

std::shared_ptr<ui::ViewController> makePickerScreen(std::shared_ptr<DemoState> state, bool isReminder) {
  return std::make_shared<PickerScreen>(std::move(state), isReminder);
}

std::shared_ptr<ui::ViewController> makeNameScreen(std::shared_ptr<DemoState> state) {
  return std::make_shared<NameScreen>(std::move(state));
}

std::shared_ptr<ui::ViewController> makeDaysScreen(std::shared_ptr<DemoState> state) {
  // Each tap redraws the checkmarks; "Done" keeps the choice, going back drops it.
  auto chosen = std::make_shared<std::set<int>>(state->days);
  // The build closure and the Done button must not own the screen that holds them, or they would
  // form a cycle; they share a weak pointer filled in after construction.
  auto self = std::make_shared<std::weak_ptr<DemoTableController>>();
  auto screen = std::make_shared<DemoTableController>("Repeat Days", ui::TableViewStyle::Plain, [chosen, self] {
    DemoSection section;
    for (int day = 0; day < 7; ++day) {
      auto toggle = [chosen, self, day] {
        // Flips membership, erasing a chosen day or inserting a new one; the reload then rebuilds
        // the rows so the checkmarks follow.
        chosen->count(day) != 0 ? (void)chosen->erase(day) : (void)chosen->insert(day);
        if (auto shown = self->lock()) {
          shown->tableView()->reloadData();
        }
      };
      section.rows.push_back(
          plainRow([day] { return std::string(DayNames[day]); }, toggle,
                   chosen->count(day) != 0 ? ui::AccessoryType::Checkmark : ui::AccessoryType::None));
    }
    return std::vector<DemoSection>{section};
  });
  *self = screen;
  screen->navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>("Done", ui::BarButtonItemStyle::Done, [self, state, chosen] {
        state->days = *chosen;
        std::string names;
        // std::set iterates in ascending order, so days {3, 1} report as "Mon,Wed".
        for (int day : *chosen) {
          names += (names.empty() ? "" : ",") + std::string(DayNames[day]).substr(0, 3);
        }
        // An empty choice reports "None".
        state->report("Days: " + (names.empty() ? std::string("None") : names));
        if (auto shown = self->lock()) {
          shown->navigationController()->popViewControllerAnimated(ui::Animated::Yes);
        }
      }));
  return screen;
}

std::shared_ptr<ui::ViewController> makeLongListScreen(std::shared_ptr<DemoState> state) {
  // The hundred rows are rebuilt on each reload; each reports its own number, counted from 1, when
  // picked.
  return std::make_shared<DemoTableController>("Long List", ui::TableViewStyle::Plain, [state] {
    DemoSection section{"Items", {}};
    for (int i = 1; i <= 100; ++i) {
      section.rows.push_back(plainRow([i] { return "Item " + std::to_string(i); },
                                      [state, i] { state->report("Picked item " + std::to_string(i)); }));
    }
    return std::vector<DemoSection>{section};
  });
}

std::shared_ptr<ui::ViewController> makeAboutScreen() {
  return std::make_shared<DemoTableController>("About", ui::TableViewStyle::Grouped, [] {
    DemoRow row;
    row.identifier = "TextViewCell";
    row.height = 190;
    // Cells with this identifier are reused, so the text view is added only to a cell with no
    // subviews, and every draw finds it again as the last subview.
    row.draw = [](ui::TableViewCell& cell) {
      if (cell.subviews().empty()) {
        auto text = std::make_shared<ui::TextView>(ui::Rect{20, 6, 280, 175});
        text->setEditable(false);
        cell.addSubview(text);
      }
      static_cast<ui::TextView&>(*cell.subviews().back())
          .setText(
              "This demo shows every widget of the toolkit: switches, checkmarks, pickers, a text "
              "field, alerts, a spinner, pictures and long lists. Nothing here changes any setting; "
              "the first row of the first screen tells what happened last. A text longer than its "
              "box ends in an ellipsis so that nothing is cut silently, as this one shows when the "
              "terminal is narrow enough to need more lines than the box has room for.");
      cell.setSelectionStyle(ui::SelectionStyle::None);
    };
    return std::vector<DemoSection>{{"Usage Information", {row}}};
  });
}

}  // namespace demo
