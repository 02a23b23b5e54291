/*
 * Runs the dialogue as a loop in which each stage returns the stage to go to next, until Finish.
 * The stages share one console and one design state, through which earlier results reach later
 * ones. A fault raised in any stage leaves the loop and is reported on the same console.
 */
#include "dialogue/program.h"

#include <optional>

#include "base/fault.h"
#include "console/console.h"
#include "dialogue/change_inputs_menu.h"
#include "dialogue/title.h"
#include "discharge/discharge_screens.h"
#include "electrics/electrics_screens.h"
#include "electrics/report.h"
#include "power/power_screens.h"
#include "power/power_work.h"
#include "resonator/resonator_screens.h"
#include "stage/design_state.h"
#include "stage/navigation_state.h"

namespace hene {

constexpr FaultPlaces place{13};  // this file's number in the fault report (README)

namespace {

NavigationState runStage(NavigationState stage, Console& console, DesignState& state,
                         PowerWork& work) {
  switch (stage) {
    case NavigationState::Title:
      return showTitle(console);
    case NavigationState::Discharge:
      return runDischargeStage(console, state);
    case NavigationState::ResonatorInput:
      return runResonatorStage(console, state);
    case NavigationState::ChangeInputs:
      return changeInputsMenu(console);
    case NavigationState::Power:
      return runPowerStage(console, state, work);
    case NavigationState::Electrics:
      return runElectricsStage(console, state);
    case NavigationState::Report:
      printReport(console, state);
      // The printer is finished after the report has been printed, and still inside the fault
      // handling, with its own place number.
      console.printerFinish(place(1));
      return NavigationState::Finish;
    case NavigationState::Finish:
      break;
  }
  return NavigationState::Finish;
}

}  // namespace

RunOutcome runProgram(Terminal& terminal, PrinterPort& printer) {
  // For callers who don't need the results: the record is dropped on return.
  DesignState state;
  return runProgram(terminal, printer, state);
}

RunOutcome runProgram(Terminal& terminal, PrinterPort& printer, DesignState& state) {
  // Created outside the guarded block because it is still needed to report a fault.
  Console console(terminal, printer);
  PowerWork work;  // lives for the whole run: its progress counter carries over
  const std::optional<Fault> fault = catchFault([&] {
    NavigationState next = NavigationState::Title;
    while (next != NavigationState::Finish) next = runStage(next, console, state, work);
  });
  if (fault) {
    // A faulted run returns here and doesn't reach endProgram.
    console.reportFault(fault->number, fault->place);
    return RunOutcome::Fault;
  }
  console.endProgram();
  return RunOutcome::Finished;
}

}  // namespace hene
