-- Whether the address of an account was shown to belong to its holder: a mailed link was
-- followed, or a sign-in provider vouched for it. An account confirmed at once (confirmation off)
-- is confirmed, but not proven.
alter table auth.users add column email_proven_at timestamptz;

-- Existing accounts: only a sign-up with confirmation on mailed a link (and set
-- confirmation_sent_at), so a confirmed account with one followed it; an account linked to a
-- provider had its address vouched for.
update auth.users u set email_proven_at = u.email_confirmed_at
where u.email_confirmed_at is not null
  and (u.confirmation_sent_at is not null
       or exists (select 1 from auth.identities i where i.user_id = u.id and i.provider <> 'email'));

-- Unconfirmed accounts expire some days after their newest sign-up.
create index users_unconfirmed_idx on auth.users ((coalesce(confirmation_sent_at, created_at)))
    where email_confirmed_at is null;
