-- The development identity provider: one account per name, and the access tokens it issued
-- (kept as SHA-256 digests only, so that the table reveals no usable token).
CREATE TABLE dev_identities (
    user_id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    created_at BIGINT NOT NULL
);

CREATE TABLE dev_identity_tokens (
    token_digest TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES dev_identities (user_id),
    expires_at BIGINT NOT NULL
);
CREATE INDEX dev_identity_tokens_by_expiry ON dev_identity_tokens (expires_at);
