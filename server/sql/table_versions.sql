-- Per user and table, a counter that grows in every transaction that writes a row the user can
-- read there. Table reads put it into their ETag, so a client asking again about an unchanged
-- table is answered 304 without its rows. Runs as the tables' owner at each start, after
-- realtime_triggers.sql, whose owned_tables() says who owns which rows.

create schema if not exists tavrel_sync;
grant usage on schema tavrel_sync to authenticated;

-- No reference to auth.users: deleting an account bumps the counters of its cascading rows after
-- the user row is gone. A missing row counts as version 0.
create table if not exists tavrel_sync.table_versions (
    user_id uuid not null,
    table_name text not null,
    version bigint not null,
    primary key (user_id, table_name)
);

-- The caller's counter of a table, as the request's claims name the caller.
create or replace function tavrel_sync.table_version(target text) returns bigint
language sql stable security definer set search_path = '' as $$
    select coalesce((select v.version from tavrel_sync.table_versions v
                     where v.user_id = auth.uid() and v.table_name = target), 0)
$$;
revoke execute on function tavrel_sync.table_version(text) from public;
grant execute on function tavrel_sync.table_version(text) to authenticated;

-- All of the caller's counters in one answer: a client that remembers them learns with one small
-- request which of its tables it need not read again. Tables without a counter are left out.
create or replace function tavrel_sync.table_versions_of_caller()
returns table (table_name text, version bigint)
language sql stable security definer set search_path = '' as $$
    select v.table_name, v.version from tavrel_sync.table_versions v where v.user_id = auth.uid()
$$;
revoke execute on function tavrel_sync.table_versions_of_caller() from public;
grant execute on function tavrel_sync.table_versions_of_caller() to authenticated;

-- Arguments as notify_changes takes them: the key column, then 'user_id' or the column that
-- references the parent row and the parent table; then the child tables (comma-separated) whose
-- rows reference this table's. The changed rows are the transition tables old_rows and new_rows.
create or replace function tavrel_sync.bump_versions() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
    key_column text := tg_argv[0];
    owner_column text := tg_argv[1];
    parent_table text := tg_argv[2];
    changed text;
    child text;
    owners text[] := '{}';
begin
    foreach changed in array case tg_op when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                        else array['old_rows', 'new_rows'] end loop
        if parent_table = '' then
            owners := owners || format('select r.%I, %L from %I r',
                                       owner_column, tg_table_name, changed);
        else
            owners := owners || format('select p.user_id, %L from %I r join public.%I p on p.id = r.%I',
                                       tg_table_name, changed, parent_table, owner_column);
        end if;
    end loop;
    -- A child row is visible through its parent row. When that goes, the cascade to the children
    -- can no longer find their owner; when it changes owner, both owners see other children.
    foreach child in array string_to_array(tg_argv[3], ',') loop
        if tg_op = 'DELETE' then
            owners := owners || format('select r.user_id, %L from old_rows r', child);
        elsif tg_op = 'UPDATE' then
            owners := owners || format('select x.user_id, %L from old_rows o join new_rows n on n.%I = o.%I '
                                       'cross join lateral (values (o.user_id), (n.user_id)) x (user_id) '
                                       'where o.user_id is distinct from n.user_id', child, key_column, key_column);
        end if;
    end loop;
    -- Locked in one order, so two writers bumping several counters never wait for each other
    -- crosswise; the upsert's row lock makes a concurrent bump wait and add on top, not overwrite.
    execute format('insert into tavrel_sync.table_versions as v (user_id, table_name, version) '
                   'select distinct c.user_id, c.table_name, 1 from (%s) c (user_id, table_name) where c.user_id is not null '
                   'order by c.user_id, c.table_name '
                   'on conflict (user_id, table_name) do update set version = v.version + 1',
                   array_to_string(owners, ' union all '));
    return null;
end
$$;

do $$
declare
    t record;
    children text;
    op text;
begin
    for t in select * from tavrel_realtime.owned_tables() loop
        select string_agg(c.table_name, ',' order by c.table_name) into children
        from tavrel_realtime.owned_tables() c where c.parent_table = t.table_name;
        foreach op in array array['insert', 'update', 'delete'] loop
            execute format('drop trigger if exists %I on public.%I', 'tavrel_version_' || op, t.table_name);
            if t.owner_column is not null then
                execute format('create trigger %I after %s on public.%I referencing %s '
                               'for each statement execute function tavrel_sync.bump_versions(%L, %L, %L, %L)',
                               'tavrel_version_' || op, op, t.table_name,
                               case op when 'insert' then 'new table as new_rows'
                                       when 'delete' then 'old table as old_rows'
                                       else 'old table as old_rows new table as new_rows' end,
                               t.key_column, t.owner_column, coalesce(t.parent_table, ''), coalesce(children, ''));
            end if;
        end loop;
    end loop;
end
$$;
