/*
 * Start subscribes to tokens and messages only if the network is reachable at that moment, and
 * both handlers just write a log line.
 */
#pragma once
// Listens for push-message notifications.
#include <string>

#include "engine/core/component.hpp"
#include "engine/sdk/firebase.hpp"

class FirebaseCloudMessage : public engine::Component {
  public:
    void Start() override { Subscribe(); }

    void OnTokenReceived(const void* sender, const std::string& token);
    void OnMessageReceived(const void* sender, const engine::sdk::messaging::Message& e);

  private:
    void Subscribe();
};
