-- Codes a player typed that named nothing (an invitation code of no player, an unknown or
-- expired gift code). A player may try only a few of them a day, so that neither the players'
-- ID codes (which are invitation codes) nor gift codes can be found by trying.
CREATE TABLE code_attempts (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    -- 'invitation' or 'redeem'.
    kind TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX code_attempts_by_player ON code_attempts (player_id, kind, created_at);
