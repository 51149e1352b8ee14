/*
 * Builds the first demo screen, a grouped table with the last status, two switches, rows that push
 * the deeper screens, three actions and two pictures. It listens for DemoStatusChanged, which
 * DemoState::report posts, and reloads its table so every row re-reads the shared state. The
 * observer is registered in the constructor and removed in the destructor. Row closures capture
 * the shared state pointer and this; the spinner is made on first use.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/demo/DemoScreens.h"

// The demo's first screen: a status row, two switches, the ways to the deeper screens, actions
// and pictures.
namespace demo {
namespace {

constexpr const char* DemoAddress = "https://example.org/";

class RootScreen : public DemoTableController {
 public:
  explicit RootScreen(std::shared_ptr<DemoState> state)
      : DemoTableController("UI Demo", ui::TableViewStyle::Grouped, [this] { return sections(); }),
        state_(std::move(state)) {
    // Reports from any screen land here, keeping the status, switch and value rows current; the
    // null check covers a table not yet set.
    ui::NotificationCenter::defaultCenter().addObserver(this, "DemoStatusChanged", [this](const ui::Notification&) {
      if (ui::TableView* shown = tableView()) {
        shown->reloadData();
      }
    });
    // Reset clears both switches, and the report's reload redraws them off.
    navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>("Reset", ui::BarButtonItemStyle::Done, [this] {
          state_->isAirplaneOn = false;
          state_->isDoNotDisturbOn = false;
          state_->report("Switches reset");
        }));
  }
  // Removes the observer from the constructor, whose callback captures this.
  ~RootScreen() override { ui::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this)); }

 private:
  void open(std::shared_ptr<ui::ViewController> screen) {
    navigationController()->pushViewController(std::move(screen), ui::Animated::Yes);
  }

  // Picture rows share one identifier; the image path joins the state's pictures directory and
  // file with a slash.
  DemoRow pictureRow(std::string title, std::string file) {
    DemoRow row;
    row.identifier = "Picture";
    row.draw = [this, title, file](ui::TableViewCell& cell) {
      cell.setText(title);
      cell.setImage(ui::Image::imageWithContentsOfFile(state_->picturesDirectory + "/" + file));
    };
    return row;
  }

  void toggleSpinner() {
    // Made and added to the table on the first toggle only; later calls flip it between animating
    // and stopped.
    if (!spinner_) {
      spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::Rect{150, 198, 20, 20});
      tableView()->addSubview(spinner_);
    }
    spinner_->isAnimating() ? spinner_->stopAnimating() : spinner_->startAnimating();
    // Read after the flip, so the report names the new state.
    state_->report(spinner_->isAnimating() ? "Spinner started" : "Spinner stopped");
  }

  void showAlert() {
    auto alert = std::make_shared<ui::AlertView>("Demo", "Pick a button; the first row tells which.", nullptr, "Ok",
                                                 std::vector<std::string>{"Cancel"});
    // Captures the shared state instead of this, so the answer is reported through the state
    // whether or not the screen is still there.
    alert->onClickedButton = [state = state_](ui::AlertView& answered, int index) {
      state->report("Alert answered " + std::to_string(index) + " (" + answered.buttonTitleAtIndex(index) + ")");
    };
    alert->show();
  }

  std::vector<DemoSection> sections() {
    // A local copy lets each row closure hold the state pointer itself.
    auto state = state_;
    auto disclosure = ui::AccessoryType::DisclosureIndicator;
    return {
        {"", {plainRow([state] { return "Last: " + state->status; }, nullptr)}},
        {"Switches",
         {switchRow("Airplane Mode", state->isAirplaneOn, state),
          switchRow("Do Not Disturb", state->isDoNotDisturbOn, state)}},
        {"Screens",
         {plainRow([] { return std::string("Repeat Days"); }, [this, state] { open(makeDaysScreen(state)); },
                   disclosure),
          plainRow([state] { return "Alarm Time     " + formatTime(state->alarm, false); },
                   [this, state] { open(makePickerScreen(state, false)); }, disclosure),
          plainRow([state] { return "Reminder     " + formatTime(state->reminder, true); },
                   [this, state] { open(makePickerScreen(state, true)); }, disclosure),
          plainRow([state] { return "Name     " + (state->name.empty() ? std::string("None") : state->name); },
                   [this, state] { open(makeNameScreen(state)); }, disclosure),
          plainRow([] { return std::string("Long List"); }, [this, state] { open(makeLongListScreen(state)); },
                   disclosure),
          plainRow([] { return std::string("About"); }, [this] { open(makeAboutScreen()); }, disclosure)}},
        {"Actions",
         {plainRow([] { return std::string("Show Alert"); }, [this] { showAlert(); }),
          plainRow([] { return std::string("Open Address"); },
                   [state] {
                     ui::Application* application = ui::Application::sharedApplication();
                     // A missing application counts as not opened.
                     bool isOpened = application != nullptr && application->openURL(DemoAddress);
                     state->report(std::string("Opened ") + DemoAddress + (isOpened ? ": yes" : ": no"));
                   }),
          plainRow([this] { return std::string("Busy Spinner") + (spinner_ && spinner_->isAnimating() ? ": on" : ""); },
                   [this] { toggleSpinner(); })}},
        {"Pictures", {pictureRow("Enabled schedule", "On.png"), pictureRow("Disabled schedule", "Off.png")}},
    };
  }

  std::shared_ptr<DemoState> state_;
  std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};

}  // namespace

std::shared_ptr<ui::ViewController> makeRootScreen(std::shared_ptr<DemoState> state) {
  return std::make_shared<RootScreen>(std::move(state));
}

}  // namespace demo
