-- The public invitation code each player shares with friends. It is not the ID code, which is
-- the credential every request carries. Codes are drawn at random by the server when a player
-- first opens the invitation page, so existing players get theirs then.
CREATE TABLE invitation_codes (
    player_id BIGINT PRIMARY KEY REFERENCES players (id),
    code TEXT NOT NULL UNIQUE
);
