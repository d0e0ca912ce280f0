-- The game's schema: players and their record, devices and logins, the balance ledger,
-- VIP cards, banks, the lottery, invitations, redeem codes, tournaments, notices,
-- leaderboards and the replies of state-changing requests.
-- Portable SQL only (SQLite and PostgreSQL); "{{identity}}" is an auto-numbered BIGINT key.
-- Coin amounts are BIGINT millionths of a coin; times are BIGINT Unix seconds, 0 for "never".

-- A player: the account that signs in and every member of the player record.
CREATE TABLE players (
    id {{identity}},
    -- The ID code the client keeps and sends as "uid" / "me"; random, never shown to others.
    id_code TEXT NOT NULL UNIQUE,
    -- Account kind (0 guest, 3 Facebook) and its account name (device id, social user id).
    passport_type INTEGER NOT NULL,
    passport_account TEXT NOT NULL,
    nickname TEXT NOT NULL DEFAULT '',
    picture_url TEXT NOT NULL DEFAULT '',
    platform INTEGER NOT NULL DEFAULT 0,
    join_time BIGINT NOT NULL,
    last_login_time BIGINT NOT NULL,
    coins BIGINT NOT NULL DEFAULT 0 CHECK (coins >= 0),
    level INTEGER NOT NULL DEFAULT 1 CHECK (level >= 1),
    -- Experience gathered inside the current level.
    exp BIGINT NOT NULL DEFAULT 0 CHECK (exp >= 0),
    status_level INTEGER NOT NULL DEFAULT 1 CHECK (status_level >= 1),
    status_points BIGINT NOT NULL DEFAULT 0 CHECK (status_points >= 0),
    -- Times of the last claims of the daily, video, share and time bonuses.
    daily_reward_time BIGINT NOT NULL DEFAULT 0,
    video_reward_time BIGINT NOT NULL DEFAULT 0,
    share_time BIGINT NOT NULL DEFAULT 0,
    free_coin_date BIGINT NOT NULL DEFAULT 0,
    free_coin_count INTEGER NOT NULL DEFAULT 0,
    -- App versions the player was rewarded for rating and for sharing.
    rate_version TEXT NOT NULL DEFAULT '',
    share_version TEXT NOT NULL DEFAULT '',
    -- 1 while the stage-2 lottery wheel is owed to the player.
    lottery_entitled INTEGER NOT NULL DEFAULT 0 CHECK (lottery_entitled IN (0, 1)),
    -- The largest single win, for the "TopWin" leaderboard.
    top_win BIGINT NOT NULL DEFAULT 0,
    UNIQUE (passport_type, passport_account)
);

-- Devices that greeted the server ("did" of the handshake), for operators' counts.
CREATE TABLE devices (
    device_id TEXT PRIMARY KEY,
    first_seen BIGINT NOT NULL,
    last_seen BIGINT NOT NULL
);

-- Every successful login: who, when, with which account kind and from which platform.
CREATE TABLE logins (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    created_at BIGINT NOT NULL,
    passport_type INTEGER NOT NULL,
    platform INTEGER NOT NULL,
    -- 1 when this login created the player.
    new_player INTEGER NOT NULL CHECK (new_player IN (0, 1))
);
CREATE INDEX logins_by_player ON logins (player_id, created_at);

-- One row per change of a balance, written in the transaction of the change. For each
-- (player, account) the deltas sum to the balance and the newest row holds it.
CREATE TABLE ledger (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    -- 'coins' (players.coins) or 'bank1' / 'bank2' (banks.balance).
    account TEXT NOT NULL,
    delta BIGINT NOT NULL,
    balance_after BIGINT NOT NULL CHECK (balance_after >= 0),
    -- What changed it: 'signup', 'spin_bet', 'spin_prize', 'time_bonus', 'redeem', ...
    reason TEXT NOT NULL,
    -- The record that caused it (a spin, a code, a round), as text.
    reference TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL
);
CREATE INDEX ledger_by_player ON ledger (player_id, account, id);

-- VIP cards by type (1, 2), each active until its expiration.
CREATE TABLE vip_cards (
    player_id BIGINT NOT NULL REFERENCES players (id),
    vip_type INTEGER NOT NULL CHECK (vip_type IN (1, 2)),
    expiration BIGINT NOT NULL,
    daily_reward_time BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (player_id, vip_type)
);

-- Banks by type (1, 2); a bank is active once its row exists.
CREATE TABLE banks (
    player_id BIGINT NOT NULL REFERENCES players (id),
    bank_type INTEGER NOT NULL CHECK (bank_type IN (1, 2)),
    balance BIGINT NOT NULL CHECK (balance >= 0),
    activated_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, bank_type)
);

-- Every lottery wheel turn with its sector and prize.
CREATE TABLE lottery_draws (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    stage INTEGER NOT NULL CHECK (stage IN (0, 1)),
    sector INTEGER NOT NULL CHECK (sector BETWEEN 0 AND 11),
    prize BIGINT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX lottery_draws_by_player ON lottery_draws (player_id, created_at);

-- Who accepted whose code; a player accepts one invitation, never their own.
CREATE TABLE invitations (
    invitee_id BIGINT PRIMARY KEY REFERENCES players (id),
    inviter_id BIGINT NOT NULL REFERENCES players (id),
    accepted_at BIGINT NOT NULL,
    -- 0 until the inviter claimed the reward for this invitee.
    rewarded_at BIGINT NOT NULL DEFAULT 0,
    CHECK (invitee_id <> inviter_id)
);
CREATE INDEX invitations_by_inviter ON invitations (inviter_id, rewarded_at);

-- Gift codes: coins per use, how many players may use one, and until when.
CREATE TABLE redeem_codes (
    code TEXT PRIMARY KEY,
    coins BIGINT NOT NULL CHECK (coins > 0),
    max_uses INTEGER NOT NULL CHECK (max_uses >= 1),
    uses INTEGER NOT NULL DEFAULT 0 CHECK (uses >= 0 AND uses <= max_uses),
    -- 0: the code never expires.
    expires_at BIGINT NOT NULL DEFAULT 0,
    created_at BIGINT NOT NULL
);

-- Each player redeems a code at most once.
CREATE TABLE redemptions (
    code TEXT NOT NULL REFERENCES redeem_codes (code),
    player_id BIGINT NOT NULL REFERENCES players (id),
    created_at BIGINT NOT NULL,
    PRIMARY KEY (code, player_id)
);

-- Scheduled tournament rounds per theme; settled once the places and prizes are paid.
CREATE TABLE tournament_rounds (
    id {{identity}},
    gid INTEGER NOT NULL,
    starts_at BIGINT NOT NULL,
    ends_at BIGINT NOT NULL CHECK (ends_at > starts_at),
    prize_pool BIGINT NOT NULL DEFAULT 0,
    settled_at BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX tournament_rounds_by_theme ON tournament_rounds (gid, ends_at);

-- The prize of each place range of a round ("ranking" in the client's prize list).
CREATE TABLE tournament_prizes (
    round_id BIGINT NOT NULL REFERENCES tournament_rounds (id),
    first_place INTEGER NOT NULL,
    last_place INTEGER NOT NULL CHECK (last_place >= first_place),
    prize BIGINT NOT NULL,
    PRIMARY KEY (round_id, first_place)
);

-- Scores of the players in a round.
CREATE TABLE tournament_entries (
    round_id BIGINT NOT NULL REFERENCES tournament_rounds (id),
    player_id BIGINT NOT NULL REFERENCES players (id),
    score BIGINT NOT NULL DEFAULT 0,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (round_id, player_id)
);
CREATE INDEX tournament_entries_by_score ON tournament_entries (round_id, score);

-- A place a player reached; its id is the "rid" handed over by "loadOtherInfo". The prize is
-- credited (with its ledger row) when the round is settled.
CREATE TABLE tournament_results (
    id {{identity}},
    round_id BIGINT NOT NULL REFERENCES tournament_rounds (id),
    player_id BIGINT NOT NULL REFERENCES players (id),
    place INTEGER NOT NULL CHECK (place >= 1),
    prize BIGINT NOT NULL,
    settled_at BIGINT NOT NULL,
    -- First hand-over to the player; 0 until then.
    announced_at BIGINT NOT NULL DEFAULT 0,
    UNIQUE (round_id, player_id)
);
CREATE INDEX tournament_results_by_player ON tournament_results (player_id, announced_at);

-- Big wins and tournament prizes shown to the other players; the id is the "nid".
CREATE TABLE notices (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    -- 1 big win, 2 tournament prize.
    kind INTEGER NOT NULL CHECK (kind IN (1, 2)),
    prize BIGINT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX notices_by_time ON notices (created_at);

-- The leaderboards as last computed: 0 level, 1 riches (coins), 2 points, 3 top win.
CREATE TABLE leaderboard_entries (
    category INTEGER NOT NULL CHECK (category BETWEEN 0 AND 3),
    place INTEGER NOT NULL CHECK (place >= 1),
    player_id BIGINT NOT NULL REFERENCES players (id),
    value BIGINT NOT NULL,
    refreshed_at BIGINT NOT NULL,
    PRIMARY KEY (category, place)
);

-- The first answer of every state-changing request, so that a repeated identical request gets
-- it again and changes nothing. Rows older than the replay window are purged.
CREATE TABLE request_replies (
    -- SHA-256 of the endpoint and its parameters in canonical order.
    request_key TEXT PRIMARY KEY,
    endpoint TEXT NOT NULL,
    answer TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX request_replies_by_time ON request_replies (created_at);
