#pragma once

// The kind of account the player logged in with; a fresh installation is a guest, whose
// account name is the device identifier.
enum class PassportType : int {
    Guest = 0,
    QQ = 1,
    WeChat = 2,
    Facebook = 3,
};
