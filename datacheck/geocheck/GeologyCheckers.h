#pragma once
// The registration of the geology checkers with the checker factory, by the class names the
// check driver makes them by. Called once by the programs at start.
namespace DvDCD2 {

void RegisterGeologyCheckers();

}  // namespace DvDCD2
