# Build-time settings of the game and their defaults. Override any of them when configuring,
# e.g. cmake -DSLOTS_SERVER_URL=https://slots.example.net ...
# This file and the header generated from it are the only places that hold these values.

set(SLOTS_SERVER_URL "http://127.0.0.1:8480" CACHE STRING
    "Base URL of the game server; requests go to <url>/slots/<endpoint>.do")
set(SLOTS_CIPHER_PASS "Lumo-Slots-2026-Key" CACHE STRING
    "The 19-character pass of the request and local-store cipher")
set(SLOTS_TEXTURE_KEY "0x5A17C0DE;0x2B4F9E31;0x7D02A6C5;0x91E3B84F" CACHE STRING
    "The four 32-bit words that decrypt the encrypted texture files")
set(SLOTS_SHARE_LINK "https://slots.example.com/invite" CACHE STRING
    "Link that sharing and invitations hand to other players")
set(SLOTS_APP_VERSION "${PROJECT_VERSION}" CACHE STRING
    "Version of the game the client reports (rewards, share and rating offers)")
set(SLOTS_STORE_PAGE_URL "https://slots.example.com/store" CACHE STRING
    "Page of the game in the app store, opened when the player rates the game")
