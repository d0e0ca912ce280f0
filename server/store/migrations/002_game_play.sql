-- Slot play: every accepted spin, the free spins and bonus games a player has won and not yet
-- finished (per theme), and every bonus play.
-- Coin amounts are BIGINT millionths of a coin; chips of the bonus game are whole numbers.

-- One row per accepted spin: the record behind its ledger rows (reference "spin:<id>").
CREATE TABLE spins (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    gid INTEGER NOT NULL,
    line_count INTEGER NOT NULL CHECK (line_count >= 1),
    bet_per_line BIGINT NOT NULL CHECK (bet_per_line > 0),
    -- 1 for a free spin, which costs nothing (total_bet 0) and earns no experience.
    is_free INTEGER NOT NULL CHECK (is_free IN (0, 1)),
    total_bet BIGINT NOT NULL CHECK (total_bet >= 0),
    prize BIGINT NOT NULL CHECK (prize >= 0),
    -- The 15 symbols as sent in "result", comma-separated, row by row from the top.
    symbols TEXT NOT NULL,
    big_win INTEGER NOT NULL CHECK (big_win IN (0, 1)),
    free_spins_won INTEGER NOT NULL CHECK (free_spins_won >= 0),
    bonus_chips_won INTEGER NOT NULL CHECK (bonus_chips_won >= 0),
    experience BIGINT NOT NULL CHECK (experience >= 0),
    created_at BIGINT NOT NULL
);
CREATE INDEX spins_by_player ON spins (player_id, id);

-- Free spins won in a theme and not yet played, with the line count and bet per line they
-- were won with and are played at. The row goes with the last of them.
CREATE TABLE free_spins (
    player_id BIGINT NOT NULL REFERENCES players (id),
    gid INTEGER NOT NULL,
    remaining INTEGER NOT NULL CHECK (remaining > 0),
    line_count INTEGER NOT NULL CHECK (line_count >= 1),
    bet_per_line BIGINT NOT NULL CHECK (bet_per_line > 0),
    PRIMARY KEY (player_id, gid)
);

-- The unfinished bonus game of a player in a theme; the row goes when the game ends and its
-- coins are paid.
CREATE TABLE bonus_games (
    player_id BIGINT NOT NULL REFERENCES players (id),
    gid INTEGER NOT NULL,
    -- Chips held and not staked ("bcapital").
    chips INTEGER NOT NULL CHECK (chips >= 0),
    -- Coin value of one chip ("bbet").
    chip_value BIGINT NOT NULL CHECK (chip_value > 0),
    -- Free plays due ("bfreenum"); they replay `stake`.
    free_plays INTEGER NOT NULL CHECK (free_plays >= 0),
    -- Chips of the last paid play on items 1 to 8, as in the "elems" parameter.
    stake TEXT NOT NULL,
    -- Chips won so far ("bwin").
    total_win INTEGER NOT NULL CHECK (total_win >= 0),
    started_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, gid)
);

-- Every bonus play; the final one is the record behind the ledger row that pays the game
-- (reference "bonus:<id>").
CREATE TABLE bonus_plays (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    gid INTEGER NOT NULL,
    stake TEXT NOT NULL,
    is_free INTEGER NOT NULL CHECK (is_free IN (0, 1)),
    stop_box INTEGER NOT NULL CHECK (stop_box BETWEEN 0 AND 23),
    prize INTEGER NOT NULL CHECK (prize >= 0),
    free_plays_won INTEGER NOT NULL CHECK (free_plays_won >= 0),
    is_final INTEGER NOT NULL CHECK (is_final IN (0, 1)),
    -- Coins paid with the final play (chips won x chip value); 0 before.
    coins_paid BIGINT NOT NULL CHECK (coins_paid >= 0),
    created_at BIGINT NOT NULL
);
CREATE INDEX bonus_plays_by_player ON bonus_plays (player_id, id);
