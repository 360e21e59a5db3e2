// SPDX-License-Identifier: MIT
#pragma once

// The root of the toolkit's objects and the shape of every event handler:
// a handler gets the object that raised the event and returns nothing.

#include <functional>

namespace toolkit {

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;

  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace toolkit
