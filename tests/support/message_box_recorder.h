#pragma once

#include <vector>

#include "platform/message_box.h"

namespace veltrane::testing {

// While it lives, message boxes are not shown: each request is recorded and
// answered with `answer`.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK) : answer_(answer) {
    previous_ = SetMessageBoxHook([this](const MessageBoxRequest& request) {
      requests_.push_back(request);
      return answer_;
    });
  }
  ~MessageBoxRecorder() { SetMessageBoxHook(previous_); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  void SetAnswer(int answer) { answer_ = answer; }
  const std::vector<MessageBoxRequest>& Requests() const { return requests_; }

 private:
  int answer_;
  std::vector<MessageBoxRequest> requests_;
  MessageBoxHook previous_;
};

}  // namespace veltrane::testing
