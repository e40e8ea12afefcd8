// A recovery store that records what the program keeps and offers the files a test puts in.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recovery_file.h"

namespace breko::testing {

class RecoveryDouble : public RecoveryStore {
 public:
  void keep(std::string_view bytes) override {
    kept = std::string(bytes);
    ++keeps;
  }
  std::vector<std::string> left_behind() override { return order; }
  std::optional<std::string> take(const std::string& id) override {
    const auto it = files.find(id);
    if (it == files.end()) return std::nullopt;
    taken = id;
    return it->second;
  }
  void drop_taken() override {
    files.erase(taken);
    dropped.push_back(taken);
  }
  void set_taken_aside() override {
    files.erase(taken);
    set_aside.push_back(taken);
  }
  bool can_keep() override { return keepable; }

  // Set by the test: the files left behind, offered in the order given.
  void put(const std::string& id, std::string bytes) {
    files[id] = std::move(bytes);
    order.push_back(id);
  }

  bool keepable = true;  // set by the test: false as where no recovery file can be kept

  // Seen by the test.
  std::string kept;  // the bytes last kept
  int keeps = 0;
  std::vector<std::string> dropped, set_aside;

 private:
  std::map<std::string, std::string> files;
  std::vector<std::string> order;
  std::string taken;
};

}  // namespace breko::testing
