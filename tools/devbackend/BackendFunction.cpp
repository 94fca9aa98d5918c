/*
 * Joins the function tables of the seven areas, in a fixed order, into one list that is built on
 * the first call and then shared by reference.
 */
#include "tools/devbackend/BackendFunction.h"

namespace devbackend {

const std::vector<BackendFunction>& AllFunctions() {
  static const std::vector<BackendFunction> all = [] {
    std::vector<BackendFunction> list;
    for (auto part : {AccountFunctions, RecoveryFunctions, CharacterFunctions, GuildFunctions,
                      ContactFunctions, ModerationFunctions, DeliveryFunctions}) {
      for (auto& function : part()) list.push_back(function);
    }
    return list;
  }();
  return all;
}

}  // namespace devbackend
