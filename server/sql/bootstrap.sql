-- What a hosted Supabase project provides before any migration runs: the API roles, the auth
-- schema with its helper functions, and the default grants on schema public. Applied once, as a
-- superuser, by tavrel-server --migrate.

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'anon') then
        create role anon nologin noinherit;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'authenticated') then
        create role authenticated nologin noinherit;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'service_role') then
        create role service_role nologin noinherit bypassrls;
    end if;
    -- Owns the auth schema; the server switches to it for sign-in work only.
    if not exists (select 1 from pg_roles where rolname = 'supabase_auth_admin') then
        create role supabase_auth_admin nologin noinherit;
    end if;
    -- Owns the app's tables, as "postgres" does on a hosted project. Never used by requests.
    if not exists (select 1 from pg_roles where rolname = 'tavrel_owner') then
        create role tavrel_owner nologin;
    end if;
    -- The only role the server logs in as. Without a role switch it may do nothing at all.
    if not exists (select 1 from pg_roles where rolname = 'authenticator') then
        create role authenticator login noinherit;
    end if;
end
$$;

grant anon, authenticated, service_role, supabase_auth_admin to authenticator;

create schema if not exists extensions;
create extension if not exists pgcrypto with schema extensions;
grant usage on schema extensions to anon, authenticated, service_role, supabase_auth_admin, tavrel_owner;

do $$
begin
    execute format('grant create on database %I to tavrel_owner', current_database());
end
$$;
grant usage, create on schema public to tavrel_owner;
grant usage on schema public to anon, authenticated, service_role;
alter default privileges for role tavrel_owner in schema public
    grant select, insert, update, delete on tables to anon, authenticated, service_role;

create schema auth authorization supabase_auth_admin;
grant usage on schema auth to anon, authenticated, service_role, tavrel_owner;

set role supabase_auth_admin;

create table auth.users (
    id uuid primary key default gen_random_uuid(),
    aud text not null default 'authenticated',
    role text not null default 'authenticated',
    email text,
    encrypted_password text,
    email_confirmed_at timestamptz,
    confirmation_token_hash text,
    confirmation_sent_at timestamptz,
    email_change text,
    email_change_token_hash text,
    email_change_sent_at timestamptz,
    raw_app_meta_data jsonb not null default '{"provider":"email","providers":["email"]}',
    raw_user_meta_data jsonb not null default '{}',
    last_sign_in_at timestamptz,
    is_anonymous boolean not null default false,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);
create unique index users_email_key on auth.users (lower(email));

create table auth.identities (
    id uuid primary key default gen_random_uuid(),
    user_id uuid not null references auth.users (id) on delete cascade,
    provider text not null,
    provider_id text not null,
    identity_data jsonb not null default '{}',
    last_sign_in_at timestamptz,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    unique (provider, provider_id)
);
create index identities_user_id_idx on auth.identities (user_id);

create table auth.sessions (
    id uuid primary key default gen_random_uuid(),
    user_id uuid not null references auth.users (id) on delete cascade,
    aal text not null default 'aal1',
    amr text not null default 'password',
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);
create index sessions_user_id_idx on auth.sessions (user_id);

-- Only a hash of each refresh token is kept; the token itself exists only on the client.
create table auth.refresh_tokens (
    id bigserial primary key,
    token_hash text not null unique,
    session_id uuid not null references auth.sessions (id) on delete cascade,
    user_id uuid not null references auth.users (id) on delete cascade,
    parent_id bigint,
    revoked boolean not null default false,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);
create index refresh_tokens_session_id_idx on auth.refresh_tokens (session_id);

-- One PKCE sign-in in progress: created by /authorize, completed by the provider's callback,
-- consumed once by grant_type=pkce.
create table auth.flow_state (
    id uuid primary key default gen_random_uuid(),
    provider text not null,
    code_challenge text not null,
    code_challenge_method text not null,
    redirect_to text not null,
    auth_code_hash text unique,
    user_id uuid references auth.users (id) on delete cascade,
    created_at timestamptz not null default now()
);

create function auth.uid() returns uuid language sql stable as $$
    select nullif(coalesce(nullif(current_setting('request.jwt.claim.sub', true), ''),
                           nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub'), '')::uuid
$$;

create function auth.role() returns text language sql stable as $$
    select coalesce(nullif(current_setting('request.jwt.claim.role', true), ''),
                    nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'role')
$$;

create function auth.jwt() returns jsonb language sql stable as $$
    select coalesce(nullif(current_setting('request.jwt.claims', true), ''), '{}')::jsonb
$$;

-- The user object of the auth API.
create function auth.user_json(u auth.users) returns jsonb language sql stable as $$
    select jsonb_strip_nulls(jsonb_build_object(
        'id', u.id, 'aud', u.aud, 'role', u.role, 'email', u.email,
        'email_confirmed_at', u.email_confirmed_at, 'confirmed_at', u.email_confirmed_at,
        'confirmation_sent_at', u.confirmation_sent_at, 'new_email', u.email_change,
        'email_change_sent_at', u.email_change_sent_at, 'last_sign_in_at', u.last_sign_in_at,
        'created_at', u.created_at, 'updated_at', u.updated_at, 'is_anonymous', u.is_anonymous))
        || jsonb_build_object(
        'phone', '', 'app_metadata', u.raw_app_meta_data, 'user_metadata', u.raw_user_meta_data,
        'identities', (select coalesce(jsonb_agg(jsonb_build_object(
                           'identity_id', i.id, 'id', i.provider_id, 'user_id', i.user_id,
                           'identity_data', i.identity_data, 'provider', i.provider,
                           'last_sign_in_at', i.last_sign_in_at, 'created_at', i.created_at,
                           'updated_at', i.updated_at) order by i.created_at), '[]'::jsonb)
                       from auth.identities i where i.user_id = u.id))
$$;

reset role;

grant execute on function auth.uid(), auth.role(), auth.jwt() to anon, authenticated, service_role, tavrel_owner;
grant references on auth.users to tavrel_owner;
